// Toasts through the game binary: a second copy on a data folder that another process holds
// shows the "not saved" toast in its report while it is up, and not once it has faded; a run
// without toasts has nothing of the toast layer on screen.

#include <gtest/gtest.h>

#include <string>

#include "platform/data_folder_lock.hpp"
#include "platform/services.hpp"
#include "vandrel_process.hpp"

namespace {

class ToastRunnerTest : public vandrel::test::TempFolderTest {
 protected:
  nlohmann::json run(const std::string& data, const std::string& args) {
    auto r = vandrel::test::runVandrel("--headless --data-dir " + data + " " + args + " --report " +
                                       path("report.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    return readJson(path("report.json"));
  }
};

bool listsToastObjects(const nlohmann::json& report) {
  for (const auto& name : report["visible"])
    if (name.get<std::string>().rfind("Toast", 0) == 0) return true;
  return false;
}

}  // namespace

TEST_F(ToastRunnerTest, ASecondCopyShowsTheNotSavedToastWhileItIsUpAndNotAfter) {
  const std::string data = path("data");
  std::filesystem::create_directories(data);
  // This test process is the folder's writer, as a first copy of the game would be.
  auto lock = vandrel::platform::DataFolderLock::acquire(data);
  ASSERT_EQ(lock->state(), vandrel::platform::DataFolderLock::State::Held);

  auto up = run(data, "--seconds 1");
  EXPECT_EQ(up["texts"]["ToastText"], vandrel::platform::kProgressNotSavedToast) << up["texts"].dump();
  EXPECT_EQ(up["visible"].back(), "ToastText") << "drawn above every other canvas";

  auto gone = run(data, "--seconds 3");
  EXPECT_FALSE(gone["texts"].contains("ToastText")) << gone["texts"].dump();
  EXPECT_FALSE(listsToastObjects(gone)) << gone["visible"].dump();
  EXPECT_EQ(gone["scene"]["name"], "1") << "the second copy plays on";
}

TEST_F(ToastRunnerTest, ARunWithoutToastsShowsNothingOfTheToastLayer) {
  auto report = run(path("data"), "--seconds 1");
  EXPECT_FALSE(listsToastObjects(report)) << report["visible"].dump();
  EXPECT_FALSE(report["texts"].contains("ToastText"));
}
