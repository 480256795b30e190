#pragma once

#include "core/banks/bank_images.h"
#include "core/banks/file_digest.h"
#include "core/banks/table_directory.h"
#include "core/documents/project/project_documents.h"
#include "core/outcome.h"

namespace fenwarp {

// What a compile did.
struct CompileOutcome {
    // Done: the banks are whole and may be written. Errors: what stopped it
    // (an unreadable document, a record that lacks an attribute, no
    // communication parameters, tables too large) or values that did not
    // convert and were packed as 65535; warnings: missing table documents.
    Outcome outcome;
    // The directory written at the end of bank 2; valid when done.
    TableDirectory directory;
    // The documents compiled, with the digests of the bytes read.
    FileDigests documents;

    bool complete() const { return outcome.done; }
};

// Compiles the six documents of the project, as read, into the bank images,
// which it zeroes first.
CompileOutcome compile_banks(const ProjectDocuments& project, BankImages& images);

}  // namespace fenwarp
