#pragma once
// The program's own descriptor, read from its embedded resources once per test process and kept
// in a control factory that every test of that process shares, as the program itself keeps one
// factory for its whole life. Reading the descriptor is the largest single cost of a screen test's
// set-up (under the address sanitizer seconds per test), and nothing a test or the screens do
// changes what the factory holds: controls copy their layouts and string tables out of the
// descriptors, derived descriptors are new copies, and the create function a descriptor keeps is
// the one its class is registered under, the same in every test because the class registrations
// are part of what a shared factory is keyed by. A test that needs a descriptor of its own
// (a broken or altered one, a fixture folder) loads it into its own factory as before.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "Panel/Main/ApplicationClasses.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/StandardControlClasses.h"

namespace ZR::Testing {

// How a factory gets its control classes.
using ControlClassRegistration = void (*)(LControlFactory &factory);

// The standard controls' classes, then the editor's own, as the dialog tests register them.
inline void RegisterStandardAndEditorClasses(LControlFactory &factory) {
  ASSERT_EQ(RegisterStandardControlClasses(factory), S_OK);
  for (const SApplicationControlClass &entry : GetApplicationControlClasses()) {
    factory.RegisterControlClass(entry.className, ResolveApplicationCreator(entry));
  }
}

// The program's resources, registered once per process.
inline void RegisterProgramResources() {
  static const bool registered = [] {
    RegisterEmbeddedResources_trx88_editor();
    RegisterEmbeddedResources_trx88_editor_artwork();
    return true;
  }();
  (void)registered;
}

// How the descriptor is read: with the factory installed as the source of skin components while
// it reads (as the program does, so that looks the descriptor names are found through the
// factory), or with none installed (as the dialog tests have always read it).
enum class ELookSource { kFactory, kNone };

// The factory of the application name that holds the program's descriptor (English) with the
// classes of the registration; made and loaded by the first call of the process for that name,
// registration and look source, handed out as it is by every later one. Null, with a test
// failure, when the descriptor cannot be loaded (every later call tries again rather than share a
// half-made factory).
inline ControlFactoryRCPtr ProcessProgramFactory(const wchar_t *applicationName,
                                                ControlClassRegistration registration,
                                                ELookSource looks) {
  RegisterProgramResources();
  using Key = std::tuple<std::wstring, ControlClassRegistration, ELookSource>;
  // Never destroyed: the factory's descriptors hold looks of the process-wide registries, which
  // must not be released after those registries at exit. Reachable, so not reported as a leak.
  static auto *factories = new std::map<Key, ControlFactoryRCPtr>();
  const Key key{applicationName, registration, looks};
  const auto found = factories->find(key);
  if (found != factories->end()) return found->second;
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, applicationName);
  ZRRESULT loaded = E_FAIL;
  {
    const CAutoSkinComponentSource source(looks == ELookSource::kFactory ? factory.Get() : nullptr);
    loaded = factory->LoadApplicationDescriptor(L"::", kStringTableEnglish);
  }
  EXPECT_EQ(loaded, S_OK) << "the program's descriptor";
  if (loaded != S_OK) return nullptr;
  registration(*factory);
  if (testing::Test::HasFatalFailure()) return nullptr;
  factories->emplace(key, factory);
  return factory;
}

}  // namespace ZR::Testing
