#pragma once
// Runs the grimhollow-sim binary with arguments and collects its exit code and output.
#include <string>
#include <vector>

struct SimResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// StdinFile, when not empty, is fed to the runner's standard input.
SimResult RunSim(const std::vector<std::string>& Args, const std::string& StdinFile = "");
// The real pack built from assets/, and the folder of the replay scripts.
std::string RealPackPath();
std::string ReplayFolder();
