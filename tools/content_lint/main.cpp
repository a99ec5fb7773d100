// content_lint [DOCUMENT]: checks the program's application descriptor (the embedded one, or the
// file given) against what the editor's code looks up and prints one line per finding: the rule,
// the JSON Pointer and what is wrong. Exits with 0 when there is nothing to report, 1 with
// findings, 2 on bad arguments or files.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ZRFramework/Platform/EmbeddedResources.h"
#include "tools/support/FatalSignalStack.h"
#include "tools/content_lint/ContentLint.h"

// Generated with the program's resource tables.
void RegisterContentLintResources();

int main(int argc, char **argv) {
  // The tests run it: a crash leaves its stack in their log.
  ZR::Tools::InstallFatalSignalStack();
  if (argc > 2) {
    std::cerr << "usage: content_lint [DOCUMENT]\n";
    return 2;
  }
  RegisterContentLintResources();
  std::string document;
  if (argc == 2) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::cerr << "content_lint: cannot read " << argv[1] << "\n";
      return 2;
    }
    std::ostringstream content;
    content << in.rdbuf();
    document = content.str();
  } else {
    const auto embedded = ZR::Platform::FindEmbeddedResource("ZRJSON", "Application.dsc");
    if (!embedded) {
      std::cerr << "content_lint: the program holds no application descriptor\n";
      return 2;
    }
    document.assign(embedded->begin(), embedded->end());
  }
  const auto findings = ZR::ContentLint::Lint(document, ZR::ContentLint::ProgramInputs());
  for (const auto &finding : findings) {
    std::cout << finding.rule << " " << (finding.pointer.empty() ? "/" : finding.pointer) << " " << finding.message
              << "\n";
  }
  std::cout << (findings.empty() ? "content_lint: no findings\n" : "content_lint: findings reported\n");
  return findings.empty() ? 0 : 1;
}
