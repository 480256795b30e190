#pragma once

#include <filesystem>

#include "core/check/check_report.h"
#include "core/documents/project/project_documents.h"

namespace fenwarp {

// Checks the six documents of a project for CANopen mistakes that the compile
// would pack without a word, and measures the room the tables take. A
// missing document is a warning, an unreadable one or a record that lacks
// an attribute an error, each named as every reader names it.
CheckReport check_project(const ProjectDocuments& project);
// Reads the project folder's documents, then checks them.
CheckReport check_project(const std::filesystem::path& project_dir);

}  // namespace fenwarp
