#pragma once

#include <memory>
#include <vector>

#include "core/messages.h"
#include "core/shell/session.h"

class TFFenwarpFirmWare;
class TFsaveproj;
class TFHelp;
class TFAbout;
class TFSELstringhe;
class TFModifyFileSx;
class TFpargen;
class TFXML;
class TFcheck;
class TFHistory;
class TFCompare;
class TableDialog;

// Every window of the program, created once at start, the main window first;
// the dialogs are children of the main window and die with it.
struct Windows {
    std::unique_ptr<TFFenwarpFirmWare> main;
    TFsaveproj* saveproj = nullptr;
    TFHelp* help = nullptr;
    TFAbout* about = nullptr;
    TFSELstringhe* selString = nullptr;
    TFModifyFileSx* firmware = nullptr;
    TFpargen* pargen = nullptr;
    // The dialog of every table, in catalogue order.
    std::vector<TableDialog*> tables;
    TFXML* xml = nullptr;
    TFcheck* check = nullptr;
    TFHistory* history = nullptr;
    TFCompare* compare = nullptr;

    Windows(fenwarp::Session& session, fenwarp::Messages& messages);
    ~Windows();

    // The dialog of a table of the catalogue.
    TableDialog* table(const fenwarp::TableDescription& description) const;
};
