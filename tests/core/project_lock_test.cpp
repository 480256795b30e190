#include "core/shell/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "bank_test_project.h"
#include "core/banks/update_device.h"
#include "core/documents/pargen/pargen_document.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_writer.h"
#include "core/error.h"

namespace fenwarp {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// Another process's hold on the project: a lock of its own on the same file.
class OtherHolder {
  public:
    explicit OtherHolder(const std::filesystem::path& dir)
        : fd_(::open((dir / ProjectLock::file_name).c_str(), O_RDWR | O_CREAT, 0644)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~OtherHolder() { let_go(); }
    void let_go() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

std::string busy_reason(const std::function<void()>& run) {
    try {
        run();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// While another holds the project, a save and an Update Device wait a
// moment, then say the project is busy and leave every file as it was.
TEST(ProjectLockTest, WhileAnotherHoldsTheProjectSavesAndUpdatesTouchNothing) {
    test::BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.table("sdo", {test::sdo_row("0", "0x2000")});
    const std::string sdo_before = test::read_file(project.path() / "sdo.xml");
    OtherHolder other(project.path());
    const auto patience = ProjectLock::patience;
    ProjectLock::patience = 50ms;

    EXPECT_THAT(busy_reason([&] { ProjectLock lock(project.path(), 50ms); }), HasSubstr("is busy"));
    EXPECT_THAT(
        busy_reason([&] { write_table_document(sdo_table(), {}, project.path() / "sdo.xml"); }),
        HasSubstr("is busy"));
    EXPECT_THAT(busy_reason([&] { write_pargen_document(project.path() / "pargen.xml", {}); }),
                HasSubstr("is busy"));
    EXPECT_THAT(busy_reason([&] {
                    BankImages images;
                    MessageRecorder messages;
                    update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway);
                }),
                HasSubstr("is busy"));
    EXPECT_EQ(test::read_file(project.path() / "sdo.xml"), sdo_before);
    EXPECT_EQ(test::read_file(project.path() / "pargen.xml"), test::default_pargen());
    EXPECT_TRUE(std::filesystem::is_empty(project.path() / "bin"));
    ProjectLock::patience = patience;
}

TEST(ProjectLockTest, AHolderThatLetsGoSoonIsWaitedFor) {
    test::TempDir project;
    OtherHolder other(project.path());
    std::thread letting_go([&] {
        std::this_thread::sleep_for(100ms);
        other.let_go();
    });
    EXPECT_EQ(busy_reason([&] { ProjectLock lock(project.path(), 5000ms); }), "");
    letting_go.join();
}

// A save inside an update of the same process takes the lock again; the
// outermost holder alone lets go of it.
TEST(ProjectLockTest, TheSameProcessMayTakeItAgainWhileHeld) {
    test::TempDir project;
    {
        ProjectLock outer(project.path());
        EXPECT_EQ(busy_reason([&] { ProjectLock inner(project.path() / ".", 0ms); }), "");
        const int fd = ::open((project.path() / ProjectLock::file_name).c_str(), O_RDWR);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "let go by the inner holder";
        ::close(fd);
    }
    const int fd = ::open((project.path() / ProjectLock::file_name).c_str(), O_RDWR);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

}  // namespace
}  // namespace fenwarp
