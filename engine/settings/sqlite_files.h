#pragma once

namespace engine::detail {

// The name of an SQLite file layer that passes every operation to the system's own and
// lets the platform's file-fault seam fail writes, flushes and reads. Registered on first use.
const char* settingsVfsName();

}  // namespace engine::detail
