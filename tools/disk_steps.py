#!/usr/bin/env python3
"""Input-script steps that turn the disks of a disk puzzle, for playthroughs.

A disk follows the finger circling its centre by at most 5 degrees a frame, so a finger that circles at
exactly 5 degrees a frame turns the disk by as much as it circles. One slot of 45 degrees is 9 frames.
Each turn is a `circle` step around the puzzle's centre object, on the ring of the disk to turn, followed
by the frames the disk needs to settle (it lands on its slot's centre, so it is at rest at once).

    python3 tools/disk_steps.py --center Disks --turn 0.08:-1 --turn 0.17:4 --turn 0.27:1

prints the steps as a JSON list: one `--turn RADIUS_FRAC:SLOTS` per disk, RADIUS_FRAC a fraction of the
screen's shorter side (where the finger circles: on the disk's ring, clear of the disks inside it) and
SLOTS the slots to turn (positive counter-clockwise, negative clockwise). The prologue's playthrough
pastes or generates its disk part the same way.
"""
import argparse
import json

DEGREES_PER_FRAME = 5
SLOT_DEGREES = 45


def turn_steps(center, radius_frac, slots, start_angle=0, settle_frames=2):
    """The steps that turn one disk by `slots` slots (positive counter-clockwise)."""
    if slots == 0:
        return []
    degrees = abs(slots) * SLOT_DEGREES
    return [
        {"circle": {"object": center}, "radiusFrac": radius_frac, "turns": degrees / 360,
         "direction": "ccw" if slots > 0 else "cw", "startAngle": start_angle,
         "frames": degrees // DEGREES_PER_FRAME},
        {"waitFrames": settle_frames},
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--center", required=True, help="path of the puzzle's object (the disks' centre)")
    parser.add_argument("--turn", action="append", default=[], help="RADIUS_FRAC:SLOTS, once per disk")
    args = parser.parse_args()
    steps = []
    for t in args.turn:
        radius, slots = t.split(":")
        steps += turn_steps(args.center, float(radius), int(slots))
    print(json.dumps(steps, indent=1))


if __name__ == "__main__":
    main()
