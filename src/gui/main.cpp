// fenwarp: the desktop configuration tool of the two-port CANopen gateway.
#include <filesystem>

#include "core/shell/program_folder.h"
#include "core/shell/session.h"
#include "gui/fenwarp_application.h"
#include "gui/qt_messages.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/windows.h"

int main(int argc, char** argv) {
    QtMessages messages;
    FenwarpApplication app(argc, argv, messages);
    // Installed under a prefix, the program folder is the user's own.
    fenwarp::Session session(
        fenwarp::program_folder_for(toPath(QCoreApplication::applicationDirPath())));
    Windows windows(session, messages);
    windows.main->show();
    if (!session.workspace.start_problem().empty()) {
        messages.show(session.workspace.start_problem(), fenwarp::MessageKind::Error);
    }
    return app.exec();
}
