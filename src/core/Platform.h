#pragma once
// The device class. The camera holder picks Smartphone or Tablet once; layouts, rigs and texts read it.
enum class Platform { PC = 0, Smartphone = 1, Tablet = 2, SmartTV = 3, PS4 = 4, Switch = 5 };

// The device class's name as data and resource paths spell it ("Smartphone").
const char* PlatformName(Platform p);
