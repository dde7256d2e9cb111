// The trace manager: the one trace being converted and the body of the
// Display file.
#pragma once

class TraceMgr {
public:
    TraceMgr() = default;
};

extern TraceMgr TraceLord;
