#pragma once
// The platform's games service as the game sees it: sign the local player in, unlock achievements by
// their service id, and open the service's achievements screen. A platform service and the local one
// that ships on desktop both sit behind it.
#include <functional>
#include <string>

class GamesService {
public:
    virtual ~GamesService() = default;
    virtual bool IsAuthenticated() const = 0;
    // Calls `done` with the outcome (possibly at once).
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    // Unlocks once; false when the id is already unlocked or the unlock could not be recorded.
    virtual bool UnlockAchievement(const std::string& id) = 0;
    virtual bool IsUnlocked(const std::string& id) const = 0;
    virtual void ShowAchievementsUI() = 0;
};
