/*
 * Runs the simulator through the shell with both outputs sent to files in a temporary folder, then
 * reads them back; the paths come from macros.
 */
#include "sim/SimRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/TestSupport.h"

namespace {

std::string Quote(const std::string& S) {
  std::string q = "'";
  for (char c : S) {
    // A single-quoted shell string cannot hold a quote, so it's becomes 'it'\''s'.
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

}  // namespace

SimResult RunSim(const std::vector<std::string>& Args, const std::string& StdinFile) {
  std::string dir = testing_support::MakeTempDir();
  std::string outFile = dir + "/out.jsonl", errFile = dir + "/err.txt";
  std::string cmd = Quote(GRIMHOLLOW_SIM_PATH);
  for (const std::string& a : Args) cmd += " " + Quote(a);
  if (!StdinFile.empty()) cmd += " <" + Quote(StdinFile);
  cmd += " >" + Quote(outFile) + " 2>" + Quote(errFile);
  int status = std::system(cmd.c_str());
  SimResult r;
  // A runner killed by a signal gives -1, which no real exit code can equal.
  r.ExitCode = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  r.Out = testing_support::ReadTextFile(outFile);
  r.Err = testing_support::ReadTextFile(errFile);
  // A whole game dumped tick by tick is tens of megabytes: do not leave it behind.
  std::error_code ec;
  // With ec a failed removal does not throw.
  std::filesystem::remove_all(dir, ec);
  return r;
}

std::string RealPackPath() { return GRIMHOLLOW_PACK_PATH; }
std::string ReplayFolder() { return std::string(GRIMHOLLOW_SOURCE_DIR) + "/tests/sim/replays"; }
