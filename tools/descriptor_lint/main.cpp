// descriptor_lint DOCUMENT EXPECTATIONS: checks an application descriptor against the program's
// expectations and prints one line per finding: the rule, the JSON Pointer and what is wrong.
// Exits with 0 when there is nothing to report, 1 with findings, 2 on bad arguments or files.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/support/FatalSignalStack.h"
#include "tools/descriptor_lint/DescriptorLint.h"

namespace {

bool ReadWhole(const char *path, std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  // The tests run it: a crash leaves its stack in their log.
  ZR::Tools::InstallFatalSignalStack();
  if (argc != 3) {
    std::cerr << "usage: descriptor_lint DOCUMENT EXPECTATIONS\n";
    return 2;
  }
  std::string document;
  std::string expectationsText;
  if (!ReadWhole(argv[1], document) || !ReadWhole(argv[2], expectationsText)) {
    std::cerr << "descriptor_lint: cannot read the files\n";
    return 2;
  }
  ZR::DescriptorLint::Expectations expectations;
  std::string error;
  if (!ZR::DescriptorLint::ParseExpectations(expectationsText, expectations, error)) {
    std::cerr << "descriptor_lint: unknown expectation line: " << error << "\n";
    return 2;
  }
  const auto findings = ZR::DescriptorLint::Lint(document, expectations);
  for (const auto &finding : findings) {
    std::cout << finding.rule << " " << (finding.pointer.empty() ? "/" : finding.pointer) << " " << finding.message
              << "\n";
  }
  std::cout << (findings.empty() ? "descriptor_lint: no findings\n" : "descriptor_lint: findings reported\n");
  return findings.empty() ? 0 : 1;
}
