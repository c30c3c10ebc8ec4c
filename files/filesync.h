#pragma once
// Pushing a written file's data to the disk, where each system has its own call.

#include <QString>

#include <optional>

namespace korvel {

/** Syncs the open file `handle` to the disk; the reason when the system reports a failure. */
std::optional<QString> syncFileToDisk(int handle);

} // namespace korvel
