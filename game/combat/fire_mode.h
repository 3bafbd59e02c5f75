#pragma once
// Whether the player's weapons fire by themselves. The battle controller answers it from
// the pause menu's switch; the kit adaptation asks it every frame.

namespace ridgeline {

class FireModeSource {
public:
    virtual bool firesAutomatically() const = 0;

protected:
    ~FireModeSource() = default;
};

}  // namespace ridgeline
