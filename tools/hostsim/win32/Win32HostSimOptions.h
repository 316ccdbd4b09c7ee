// The stand-in host's command line.
#pragma once

#include <string>
#include <vector>

struct Options {
  std::wstring log = L"hostsim.log";
  std::wstring drawing;
  std::wstring exchange;  // the exchange file to hand over, instead of file=DRAWING alone
  bool block = false;
  bool colour1 = false;
  bool noDialog = false;
  bool times = false;               // each log line begins with its wall-clock time
  std::vector<std::wstring> start;  // program and its arguments
};

// Reads this process's command line into `options`. False when the host
// should not run: "--help" printed the usage (`exit` 0), or the call was
// wrong and the message and the usage went to standard error (`exit` 2).
bool ParseOptions(Options& options, int& exit);
