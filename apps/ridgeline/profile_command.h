#pragma once
#include <ostream>
#include <string>
#include <vector>

// `ridgeline profile ...`: reads and edits the settings store. Returns the exit status.
int runProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
