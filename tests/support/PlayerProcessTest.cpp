/*
 * Fixture steps shared by the whole-player tests. SetUp loads the plug-ins of the program folder
 * and requires a factory of type 1 among them. TearDown unloads them again. ExitCodeOf reaps a
 * child player and kills it if it outlives the wait.
 */
#include "PlayerProcessTest.h"

#include <signal.h>
#include <sys/wait.h>

#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/Eventually.h"
#include "support/ObjectFixture.h"

namespace tovrel_test {

void PlayerProcessTest::SetUp() {
    nsTovrelLib::LoadPluginsFrom(m_ProgramFolder);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to build
    // scenarios without the factories.
    ASSERT_EQ(nsTovrelLib::Registries().PFactoryMap.count(1), 1u) << "basic plug-in not found";
}

void PlayerProcessTest::TearDown() { nsTovrelLib::UnloadPlugins(); }

void PlayerProcessTest::WriteScenario(const char* Description) {
    std::string Error;
    ASSERT_TRUE(ObjectFixture::Write(Description, Game / "scenario.dat", true, Error)) << Error;
}

int PlayerProcessTest::ExitCodeOf(pid_t Child) {
    int Status = 0;
    // WNOHANG keeps each poll from blocking, so Eventually can give up and the child is then
    // killed and reaped with a blocking wait.
    if (Eventually([&] { return waitpid(Child, &Status, WNOHANG) == Child; }))
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    kill(Child, SIGKILL);
    waitpid(Child, &Status, 0);
    return -2;
}

}  // namespace tovrel_test
