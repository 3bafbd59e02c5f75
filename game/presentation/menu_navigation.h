#pragma once
// How the briefing and the arsenal hand over to each other. Each keeps a handle to the
// other's panel and looks these up on it, so neither screen knows the other's class.

namespace ridgeline {

enum class ArsenalTab { Primary, Secondary };

// The arsenal as the briefing opens it: set up afresh, on the given tab.
class ArsenalEntrance {
public:
    virtual void openOnTab(ArsenalTab tab) = 0;

protected:
    ~ArsenalEntrance() = default;
};

// The briefing as the arsenal returns to it: redrawn with the (maybe changed) loadout.
class BriefingReturn {
public:
    virtual void returnFromArsenal() = 0;

protected:
    ~BriefingReturn() = default;
};

}  // namespace ridgeline
