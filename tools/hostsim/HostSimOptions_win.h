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
  std::vector<std::wstring> start;  // program and its arguments
};

// The options of this process's command line.
Options ParseOptions();
