// The module tree: creation, id assignment and the checks of every module's place, lookups of the
// owner of every id, the texts of the modules' errors, and how values and events travel.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "tests/trx88_device/ModelTestSupport.h"

namespace trx88_test {
namespace {

using ZR::ConstRCPtr;
using ZR::LCustomFader;
using ZR::LCustomPad;
using ZR::LDevice;
using ZR::LGlobalCVChannelSettings;
using ZR::LGlobalCVSourceSettings;
using ZR::LGlobalDrumNoteSettings;
using ZR::LGlobalSettings;

// The expected error texts carry the whole source path, so kSrc and kInterfaceHeader have to match
// it character for character. Error cases below give just a file name, which is appended to kSrc.
constexpr const char *kSrc = "DeviceControl/GeneratedCode/Engine/Src/";
constexpr const char *kInterfaceHeader =
    "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h";

// Adds shortcuts that walk down from the root again on each call, so they follow a root replaced
// by SetUpRoot and cannot be used while root is reset. They are public because the lambdas of the
// case tables are not members and reach them through a ModuleTreeTest reference.
class ModuleTreeTest : public RootFixture {
 public:
  RCPtr<IDevice> Device() { return root->GetDeviceModule(); }
  RCPtr<ICustomPad> Pad(int32_t i) { return Device()->GetCustomPadModule(i); }
  RCPtr<ICustomFader> Fader(int32_t j) { return Device()->GetCustomFaderModule(j); }
  RCPtr<IGlobalSettings> Settings() { return Device()->GetGlobalSettingsModule(); }
};

// ---- Creation and wiring ----

TEST_F(ModuleTreeTest, DeviceCreatesEveryChildOnce) {
  // The set starts with the device and the settings. insert().second is false for a pointer
  // already seen, so a child handed out under two indexes stops the test. The total is 2 + 64 + 8
  // + 8 + 16 + 8 = 106.
  std::set<const LParameterizedModule *> seen{Device().Get(), Settings().Get()};
  for (int32_t i = 0; i < 64; ++i) ASSERT_TRUE(seen.insert(Pad(i).Get()).second);
  for (int32_t j = 0; j < 8; ++j) ASSERT_TRUE(seen.insert(Fader(j).Get()).second);
  for (int32_t k = 0; k < 8; ++k)
    ASSERT_TRUE(seen.insert(Settings()->GetCVSourceModule(k).Get()).second);
  for (int32_t n = 0; n < 16; ++n)
    ASSERT_TRUE(seen.insert(Settings()->GetDrumNoteModule(n).Get()).second);
  for (int32_t c = 0; c < 8; ++c)
    ASSERT_TRUE(seen.insert(Settings()->GetCVChannelModule(c).Get()).second);
  EXPECT_EQ(seen.size(), 106u);
  // One null child would be inserted like any other pointer and still leave 106 entries, so null
  // needs a check of its own.
  EXPECT_FALSE(seen.count(nullptr));

  // Past the children: nothing.
  EXPECT_TRUE(Pad(64).IsNull());
  EXPECT_TRUE(Pad(-1).IsNull());
  EXPECT_TRUE(Fader(8).IsNull());
  EXPECT_TRUE(Settings()->GetDrumNoteModule(16).IsNull());
  // The device and the root each offer two accessors for a child; both have to hand out the same
  // object, not an equal one.
  EXPECT_EQ(Device()->GetCustomPad(3).Get(), Pad(3).Get());
  EXPECT_EQ(root->GetDevice().Get(), Device().Get());
}

// Pads take 8 ids each from 0, faders 10 each from 512, and the settings keep 6 of their own from
// 592. Their children take one id each: sources from 598, drum notes from 606, channels from 622.
// So fader 3 starts at 512 + 3 * 10 = 542 and drum note 15 at 606 + 15 = 621.
TEST_F(ModuleTreeTest, WiringGivesEveryModuleItsPlace) {
  struct Place {
    const char *name;
    // A raw pointer is enough here: the RCPtr it is taken from is a temporary, and the tree keeps
    // the module alive for the whole test.
    LParameterizedModule *module;
    int32_t first;
    int32_t index;
    int32_t numParams;
    const LParameterizedModule *parent;
  };
  const Place places[] = {
      {"root", root.Get(), 0, 0, 0, nullptr},
      {"device", Device().Get(), 0, 0, 0, root.Get()},
      {"pad 0", Pad(0).Get(), 0, 0, 8, Device().Get()},
      {"pad 5", Pad(5).Get(), 40, 5, 8, Device().Get()},
      {"pad 63", Pad(63).Get(), 504, 63, 8, Device().Get()},
      {"fader 0", Fader(0).Get(), 512, 0, 10, Device().Get()},
      {"fader 3", Fader(3).Get(), 542, 3, 10, Device().Get()},
      {"global settings", Settings().Get(), 592, 0, 6, Device().Get()},
      {"CV source 7", Settings()->GetCVSourceModule(7).Get(), 605, 7, 1, Settings().Get()},
      {"drum note 15", Settings()->GetDrumNoteModule(15).Get(), 621, 15, 1, Settings().Get()},
      {"CV channel 0", Settings()->GetCVChannelModule(0).Get(), 622, 0, 1, Settings().Get()},
  };
  for (const Place &p : places) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.module->GetFirstParamID(), p.first);
    EXPECT_EQ(p.module->GetIndex(), p.index);
    EXPECT_EQ(p.module->GetNumParams(), p.numParams);
    EXPECT_EQ(p.module->GetParent(), p.parent);
    // The root's own row takes part too, so the root has to name itself as its root module while
    // its parent stays null.
    EXPECT_EQ(p.module->GetRootModule().Get(), root.Get());
  }
}

TEST_F(ModuleTreeTest, EveryIdHasExactlyTheOwnerOfTheLayout) {
  for (int32_t id = 0; id < 630; ++id) {
    SCOPED_TRACE(id);
    // The owner by the layout table.
    LParameterizedModule *expected;
    // The owner is worked out by division, apart from the lookup under test. Id 591 gives (591 -
    // 512) / 10 = 7, the last fader; 597 still belongs to the settings and 598 is already CV
    // source 0.
    if (id < 512) {
      expected = Pad(id / 8).Get();
    } else if (id < 592) {
      expected = Fader((id - 512) / 10).Get();
    } else if (id < 598) {
      expected = Settings().Get();
    } else if (id < 606) {
      expected = Settings()->GetCVSourceModule(id - 598).Get();
    } else if (id < 622) {
      expected = Settings()->GetDrumNoteModule(id - 606).Get();
    } else {
      expected = Settings()->GetCVChannelModule(id - 622).Get();
    }
    // The same question goes to the root, to the device and through GetParamModule. All of them
    // have to end at the same object for each id.
    ASSERT_EQ(root->GetModuleForParamID(id).Get(), expected);
    ASSERT_EQ(Device()->GetModuleForParamID(id).Get(), expected);
    ASSERT_EQ(root->GetParamModule(id).Get(), expected);
    // The owner's own range holds the id.
    ASSERT_LE(expected->GetFirstParamID(), id);
    // The device and the root have no parameters of their own, so neither could pass this range
    // check as an owner.
    ASSERT_LT(id, expected->GetFirstParamID() + expected->GetNumParams());
  }
  // Covers the first ids past the end, negative ids and the largest int32_t, where a range check
  // that added to the id would overflow.
  for (int32_t id : {630, 631, -1, -200, -2, 0x7FFFFFFF}) {
    EXPECT_TRUE(root->GetModuleForParamID(id).IsNull()) << id;
    EXPECT_TRUE(Device()->GetModuleForParamID(id).IsNull()) << id;
  }
  // The settings answer for their own ids and their children's, 592 to 629. Id 591 is the last one
  // of fader 7 and 630 is past the last channel, while 597 is the last id the settings own
  // themselves.
  EXPECT_TRUE(Settings()->GetModuleForParamID(591).IsNull());
  EXPECT_TRUE(Settings()->GetModuleForParamID(630).IsNull());
  EXPECT_EQ(Settings()->GetModuleForParamID(597).Get(), Settings().Get());
}

// All first ids are relative to the root's, so pad 5 moves from 40 to 1040 and CV channel 7 from
// 629 to 1629. The valid ids become 1000 to 1629, which is why 999 and 1630 find no owner.
TEST_F(ModuleTreeTest, ARootWithAnotherFirstIdShiftsTheWholeLayout) {
  root.Reset();
  SetUpRoot(1000);
  EXPECT_EQ(Pad(5)->GetFirstParamID(), 1040);
  EXPECT_EQ(Settings()->GetCVChannelModule(7)->GetFirstParamID(), 1629);
  EXPECT_EQ(root->GetModuleForParamID(1629).Get(), Settings()->GetCVChannelModule(7).Get());
  EXPECT_TRUE(root->GetModuleForParamID(999).IsNull());
  EXPECT_TRUE(root->GetModuleForParamID(1630).IsNull());
  // The cache is indexed by offset.
  Variant value;
  // Id 1606 minus the first id 1000 is cell 606, drum note 0, whose default is 36. Using the id
  // itself as the index would run past the 630 cells.
  ASSERT_EQ(root->GetParamValueByID(ParamDescriptor(1606), value), 0);
  EXPECT_TRUE(value.IsEqual(U8(36)));
}

// ---- The places each kind accepts ----

struct KindCase {
  const char *name;
  // Makes a new module on each call, so a place stored by one attempt cannot influence the next.
  std::function<RCPtr<LParameterizedModule>()> create;
  std::function<bool(int32_t)> accepts;  // by the layout table
  // The function, file and position below go into the expected error text as they are. They have
  // to be kept in step with the place where each SetFirstParamID raises.
  const char *function;
  const char *file;
  int line;
  bool acceptsWithoutParent;  // alone, a module is its own root: its offset is 0
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
  // of the raw bytes of the struct.
  friend void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }
};

// Global settings that keep no children.
class ChildlessSettings : public LGlobalSettings {
 public:
  // Hides the base's Create, which would build settings that do have children.
  static RCPtr<LGlobalSettings> Create() { return new ChildlessSettings(); }
  void CreateChildModules() override {}
};

// The predicates state the layout a second time, apart from the modules. Each upper bound is the
// start of the last module of its kind, not its last id: 504 = 63 * 8 for the pads and 582 = 512 +
// 7 * 10 for the faders.
std::vector<KindCase> KindCases() {
  return {
      {"pad", [] { return RCPtr<LParameterizedModule>(LCustomPad::Create()); },
       [](int32_t o) { return o >= 0 && o <= 504 && o % 8 == 0; },
       "ZR::LCustomPad::SetFirstParamID", "CustomPad.cpp", 203, true},
      {"fader", [] { return RCPtr<LParameterizedModule>(LCustomFader::Create()); },
       [](int32_t o) { return o >= 512 && o <= 582 && (o - 512) % 10 == 0; },
       "ZR::LCustomFader::SetFirstParamID", "CustomFader.cpp", 91, false},
      // Childless, so that its own check is reached: a composite wires its children first.
      {"globalSettings", [] { return RCPtr<LParameterizedModule>(ChildlessSettings::Create()); },
       [](int32_t o) { return o == 592; }, "ZR::LGlobalSettings::SetFirstParamID",
       "GlobalSettings.cpp", 77, false},
      {"cvSource", [] { return RCPtr<LParameterizedModule>(LGlobalCVSourceSettings::Create()); },
       [](int32_t o) { return o >= 598 && o <= 605; },
       "ZR::LGlobalCVSourceSettings::SetFirstParamID", "GlobalCVSourceSettings.cpp", 91, false},
      {"drumNote", [] { return RCPtr<LParameterizedModule>(LGlobalDrumNoteSettings::Create()); },
       [](int32_t o) { return o >= 606 && o <= 621; },
       "ZR::LGlobalDrumNoteSettings::SetFirstParamID", "GlobalDrumNoteSettings.cpp", 107, false},
      {"cvChannel", [] { return RCPtr<LParameterizedModule>(LGlobalCVChannelSettings::Create()); },
       [](int32_t o) { return o >= 622 && o <= 629; },
       "ZR::LGlobalCVChannelSettings::SetFirstParamID", "GlobalCVChannelSettings.cpp", 91, false},
  };
}

// The fixture's root starts at id 0 here, so a first id and its offset from the root are the same
// number.
class ModulePlaces : public RootFixture, public testing::WithParamInterface<KindCase> {};

TEST_P(ModulePlaces, AcceptExactlyTheOffsetsOfTheLayout) {
  const KindCase &c = GetParam();
  const std::string invalid = LogicErrorText("Invalid FirstParamID", c.function,
                                             (std::string(kSrc) + c.file).c_str(), c.line);
  // The device serves as parent for every kind, even those that normally hang below the settings.
  // The expected results show that the check looks at the offset and not at the kind of parent.
  LParameterizedModule *const parent = root->GetDeviceModule().Get();
  // The range starts one pad width below the first id and ends well past the last id, 629, so both
  // sides of each kind's region are tried.
  for (int32_t offset = -8; offset < 700; ++offset) {
    const RCPtr<LParameterizedModule> module = c.create();
    // The index plays no part in the check.
    const std::string raised =
        RaisedText([&] { module->SetFirstParamID(parent, offset, offset % 3); });
    // RaisedText gives an empty string when nothing is raised, so one comparison covers accepted
    // and refused offsets.
    ASSERT_EQ(raised, c.accepts(offset) ? "" : invalid) << "offset " << offset;
    // Accepted or not, the new place is stored.
    ASSERT_EQ(module->GetFirstParamID(), offset);
    // The remainder keeps the sign of the offset in C++, so offset -8 stores index -2. Even a
    // negative index is kept without complaint.
    ASSERT_EQ(module->GetIndex(), offset % 3);
    ASSERT_EQ(module->GetParent(), parent);
  }

  // Id 77 is no pad start, as 77 % 8 is 5, yet the pad accepts it: its offset from itself is 77 -
  // 77 = 0. The other kinds refuse, because 0 lies outside their regions.
  const RCPtr<LParameterizedModule> alone = c.create();
  EXPECT_EQ(RaisedText([&] { alone->SetFirstParamID(nullptr, 77, 0); }),
            c.acceptsWithoutParent ? "" : invalid);
}

// GoogleTest builds the test names from these strings, so each name has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, ModulePlaces, testing::ValuesIn(KindCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ModuleTreeTest, DeviceAcceptsOnlyItsRootsFirstId) {
  const std::string invalidPad =
      LogicErrorText("Invalid FirstParamID", "ZR::LCustomPad::SetFirstParamID",
                     "DeviceControl/GeneratedCode/Engine/Src/CustomPad.cpp", 203);
  // The children are wired first: with first id 8, pad 63 lands on 512 and fails before the
  // device's own check.
  EXPECT_EQ(RaisedText([&] { Device()->SetFirstParamID(root.Get(), 8, 0); }), invalidPad);
  // A failed placement is not rolled back. The pads before the failing one keep their shifted ids,
  // here pad 62 with 8 + 62 * 8 = 504.
  EXPECT_EQ(Pad(62)->GetFirstParamID(), 504);

  // This device has all its children and starts at 77. Their offsets are measured from the device
  // itself, so each of them passes its own check too.
  const RCPtr<LDevice> device = LDevice::Create();
  EXPECT_EQ(RaisedText([&] { device->SetFirstParamID(nullptr, 77, 0); }), "")
      << "alone, the device is its own root";
  // Placing the root again wires the whole tree afresh and takes back the shift left by the failed
  // call above.
  EXPECT_EQ(RaisedText([&] { root->SetFirstParamID(nullptr, 0, 0); }), "");
}

// Started at 600, the settings put their first CV source at 600 + 6 = 606, outside the 598 to 605
// that sources accept. The error therefore names the source and not the settings. The same object
// can then be placed correctly, so a failure does not spoil it.
TEST_F(ModuleTreeTest, GlobalSettingsInAWrongPlaceFailInTheirFirstChild) {
  const RCPtr<LGlobalSettings> settings = LGlobalSettings::Create();
  EXPECT_EQ(
      RaisedText([&] { settings->SetFirstParamID(Device().Get(), 600, 0); }),
      LogicErrorText("Invalid FirstParamID", "ZR::LGlobalCVSourceSettings::SetFirstParamID",
                     "DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.cpp", 91));
  EXPECT_EQ(RaisedText([&] { settings->SetFirstParamID(Device().Get(), 592, 0); }), "");
}

// By the layout, first id 16 belongs to pad 2, but with index 0 the first default is 0. Moved to
// id 8 with index 7 it becomes 7, although the layout has pad 1 there.
TEST_F(ModuleTreeTest, PadDefaultsFollowTheIndexNotTheId) {
  const RCPtr<LCustomPad> pad = LCustomPad::Create();
  pad->SetFirstParamID(Device().Get(), 16, 0);
  EXPECT_TRUE(pad->GetParamValueDefault(16).IsEqual(U8(0)));
  EXPECT_TRUE(pad->GetParamValueDefault(19).IsEqual(U8(3)));
  pad->SetFirstParamID(Device().Get(), 8, 7);
  EXPECT_TRUE(pad->GetParamValueDefault(8).IsEqual(U8(7)));

  // Id 606 is drum note 0 in the layout, with default 36; index 9 makes it 36 + 9 = 45.
  const RCPtr<LGlobalDrumNoteSettings> note = LGlobalDrumNoteSettings::Create();
  note->SetFirstParamID(Settings().Get(), 606, 9);
  EXPECT_TRUE(note->GetParamValueDefault(606).IsEqual(U8(45)));
}

// ---- Error texts ----

struct ErrorCase {
  const char *name;
  // Gets the fixture as an argument because the case list is built when the tests are registered,
  // before any fixture or root exists.
  std::function<void(ModuleTreeTest &)> raise;
  const char *function;
  const char *file;  // below Src/, or the interface header
  int line;
  friend void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }
};

class ModuleErrors : public ModuleTreeTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ModuleErrors, NameTheFunctionSourceAndLine) {
  const ErrorCase &c = GetParam();
  // The word "header" stands for the interface header, where the base class's own checks raise;
  // other names are looked up below Src/.
  const std::string file =
      std::string(c.file) == "header" ? std::string(kInterfaceHeader) : std::string(kSrc) + c.file;
  // These expected texts are built without a message, unlike the placement errors, so the
  // function, file and position are what tells them apart.
  EXPECT_EQ(RaisedText([&] { c.raise(*this); }),
            LogicErrorText(nullptr, c.function, file.c_str(), c.line));
}

// Each case asks a module for an id just outside what it owns, mostly that of a neighbour. Pad 3
// owns 24 to 31 and is asked for 32; pad 1 owns 8 to 15 and is asked for 7. The settings are asked
// for 598, which is their child's: a read on a module is not passed down to the children.
std::vector<ErrorCase> ErrorCases() {
  return {
      {"padLocal", [](ModuleTreeTest &t) { t.Pad(3)->GetParamValueLocal(ParamDescriptor(32)); },
       "ZR::LCustomPad::GetParamValueLocal", "CustomPad.cpp", 257},
      {"padSpecialLocal",
       [](ModuleTreeTest &t) { t.Pad(3)->GetParamValueLocal(ParamDescriptor(-200)); },
       "ZR::LCustomPad::GetParamValueLocal", "CustomPad.cpp", 257},
      {"padDefault", [](ModuleTreeTest &t) { t.Pad(0)->GetParamValueDefault(8); },
       "ZR::LCustomPad::GetParamValueDefault", "CustomPad.cpp", 447},
      {"padDefaultBelow", [](ModuleTreeTest &t) { t.Pad(1)->GetParamValueDefault(7); },
       "ZR::LCustomPad::GetParamValueDefault", "CustomPad.cpp", 447},
      {"faderLocal",
       [](ModuleTreeTest &t) { t.Fader(0)->GetParamValueLocal(ParamDescriptor(522)); },
       "ZR::LCustomFader::GetParamValueLocal", "CustomFader.cpp", 155},
      {"faderDefault", [](ModuleTreeTest &t) { t.Fader(0)->GetParamValueDefault(522); },
       "ZR::LCustomFader::GetParamValueDefault", "CustomFader.cpp", 365},
      {"settingsLocal",
       [](ModuleTreeTest &t) { t.Settings()->GetParamValueLocal(ParamDescriptor(598)); },
       "ZR::LGlobalSettings::GetParamValueLocal", "GlobalSettings.cpp", 121},
      {"settingsDefaultOfAChild",
       [](ModuleTreeTest &t) { t.Settings()->GetParamValueDefault(598); },
       "ZR::LGlobalSettings::GetParamValueDefault", "GlobalSettings.cpp", 289},
      {"cvSourceLocal",
       [](ModuleTreeTest &t) {
         // CV source 0 owns just id 598; 599 is that of source 1.
         t.Settings()->GetCVSourceModule(0)->GetParamValueLocal(ParamDescriptor(599));
       },
       "ZR::LGlobalCVSourceSettings::GetParamValueLocal", "GlobalCVSourceSettings.cpp", 110},
      {"cvSourceDefault",
       [](ModuleTreeTest &t) { t.Settings()->GetCVSourceModule(1)->GetParamValueDefault(598); },
       "ZR::LGlobalCVSourceSettings::GetParamValueDefault", "GlobalCVSourceSettings.cpp", 228},
      {"drumNoteLocal",
       [](ModuleTreeTest &t) {
         // Drum note 0 owns just id 606, so the very next id is already foreign.
         t.Settings()->GetDrumNoteModule(0)->GetParamValueLocal(ParamDescriptor(607));
       },
       "ZR::LGlobalDrumNoteSettings::GetParamValueLocal", "GlobalDrumNoteSettings.cpp", 126},
      {"drumNoteDefault",
       [](ModuleTreeTest &t) { t.Settings()->GetDrumNoteModule(0)->GetParamValueDefault(622); },
       "ZR::LGlobalDrumNoteSettings::GetParamValueDefault", "GlobalDrumNoteSettings.cpp", 244},
      {"cvChannelLocal",
       [](ModuleTreeTest &t) {
         // Channel 7 owns 629. This read tries the id below it and the default case that follows
         // tries 630, so both edges are covered.
         t.Settings()->GetCVChannelModule(7)->GetParamValueLocal(ParamDescriptor(628));
       },
       "ZR::LGlobalCVChannelSettings::GetParamValueLocal", "GlobalCVChannelSettings.cpp", 110},
      {"cvChannelDefault",
       [](ModuleTreeTest &t) { t.Settings()->GetCVChannelModule(7)->GetParamValueDefault(630); },
       "ZR::LGlobalCVChannelSettings::GetParamValueDefault", "GlobalCVChannelSettings.cpp", 228},
      {"deviceSetLocal",
       [](ModuleTreeTest &t) { t.Device()->SetParamValueLocal(ParamDescriptor(10), U8(1), false); },
       "LParameterizedModule::SetParamValueLocal", "header", 109},
      {"deviceGetLocal",
       [](ModuleTreeTest &t) { t.Device()->GetParamValueLocal(ParamDescriptor(10)); },
       "LParameterizedModule::GetParamValueLocal", "header", 123},
      {"rootGetLocalPseudo",
       [](ModuleTreeTest &t) { t.root->GetParamValueLocal(ParamDescriptor(-2)); },
       "LParameterizedModule::GetParamValueLocal", "header", 123},
  };
}

INSTANTIATE_TEST_SUITE_P(All, ModuleErrors, testing::ValuesIn(ErrorCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// A device that keeps no children, so that its own check is reached.
class ChildlessDevice : public LDevice {
 public:
  // Without children no pad can fail first, so the refusal of offset 8 has to come from the device
  // itself.
  void CreateChildModules() override {}
};

TEST_F(ModuleTreeTest, DeviceOwnCheckNamesTheDevice) {
  const RCPtr<LDevice> device(new ChildlessDevice());
  EXPECT_EQ(RaisedText([&] { device->SetFirstParamID(root.Get(), 8, 0); }),
            LogicErrorText("Invalid FirstParamID", "ZR::LDevice::SetFirstParamID",
                           "DeviceControl/GeneratedCode/Engine/Src/Device.cpp", 77));
  EXPECT_EQ(RaisedText([&] { device->SetFirstParamID(root.Get(), 0, 0); }), "");
}

// ---- Values travelling up, and the modules' own checks ----

TEST_F(ModuleTreeTest, LocalWritesPassOwnIdsUpAndSendSpecialIdsToTheLink) {
  GoOnline();
  // Each row is one write: the module it goes to, the id, the origin, and what should come of it.
  // Own ids climb to the cache and, unless they came from the device, go on to the link. Foreign
  // ids and the pseudo id -5 are refused with -1 before anything is stored or sent.
  const struct {
    const char *name;
    std::function<RCPtr<LParameterizedModule>(ModuleTreeTest &)> module;
    int32_t id;
    bool fromDevice;
    // A special id gives 1 from a pad, whether it was sent or not, but 0 from the device. The code
    // alone therefore does not tell whether the link was reached.
    int32_t result;
    bool stored;  // the cache changed
    // Kept apart from stored because a value that came from the device is cached but not sent back
    // to it.
    bool sentToLink;
  } cases[] = {
      {"padOwn", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Pad(0)); }, 3, false,
       0, true, true},
      {"padOwnFromDevice", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Pad(0)); },
       2, true, 0, true, false},
      {"padForeign", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Pad(0)); }, 600,
       false, -1, false, false},
      {"padNeighbour", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Pad(3)); }, 32,
       false, -1, false, false},
      {"padPseudo", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Pad(0)); }, -5,
       false, -1, false, false},
      {"padSpecialFromDevice",
       [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Pad(0)); }, -200, true, 1,
       false, false},
      {"padSpecial", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Pad(0)); }, -200,
       false, 1, false, true},
      {"faderLast", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Fader(7)); }, 591,
       false, 0, true, true},
      {"settingsChildId",
       [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Settings()); }, 606, false, -1,
       false, false},
      {"settingsOwn", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Settings()); },
       597, false, 0, true, true},
      {"drumNoteOwn",
       [](ModuleTreeTest &t) {
         return RCPtr<LParameterizedModule>(t.Settings()->GetDrumNoteModule(0));
       },
       606, false, 0, true, true},
      {"deviceSpecial", [](ModuleTreeTest &t) { return RCPtr<LParameterizedModule>(t.Device()); },
       -200, false, 0, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The link keeps everything it was sent, so the record is emptied for each case; otherwise the
    // size check below would count earlier writes.
    link->sent.clear();
    link->setResult = 0;
    const RCPtr<LParameterizedModule> module = c.module(*this);
    // Only ids 0 to 629 have a cell. For negative ids the variable stays empty and the comparison
    // is skipped.
    const Variant before = c.id >= 0 && c.id < 630 ? Cached(c.id) : Variant();
    // Every case expected to store has an id of its own. A second write of 200 to the same cell
    // would leave the cache equal and look as if nothing had been stored.
    const Variant value = U8(200);
    EXPECT_EQ(module->SetParamValueLocal(ParamDescriptor(c.id), value, c.fromDevice), c.result);
    if (c.id >= 0 && c.id < 630) {
      EXPECT_EQ(!Cached(c.id).IsEqual(before), c.stored);
    }
    ASSERT_EQ(link->sent.size(), c.sentToLink ? 1u : 0u);
    if (c.sentToLink) {
      EXPECT_EQ(link->sent[0].id, c.id);
      EXPECT_TRUE(link->sent[0].value.IsEqual(value));
    }
  }
}

TEST_F(ModuleTreeTest, ValuesPassUncheckedWhateverTheirType) {
  Variant text;
  text.SetText("not a note");
  // A text, a negative number, a fraction and the largest byte all go to a pad parameter. Each
  // comes back equal, type included, so neither the modules nor the cache convert or clamp.
  const Variant values[] = {text, Variant(int32_t{-70000}), Variant(3.25), U8(255)};
  for (const Variant &value : values) {
    ASSERT_EQ(Pad(0)->SetParamValueLocal(ParamDescriptor(0), value, true), 0);
    EXPECT_TRUE(Cached(0).IsEqual(value));
    EXPECT_TRUE(Pad(0)->GetParamValueLocal(ParamDescriptor(0)).IsEqual(value));
  }
}

TEST_F(ModuleTreeTest, ReadsClimbToTheRootsCache) {
  // Writes straight into the cache, past the modules. Pad 3, whose last id is 31, can then find
  // the 99 only by reading upwards.
  ASSERT_EQ(cache->SetParamValue(ParamDescriptor(31), U8(99), false), 0);
  EXPECT_TRUE(Pad(3)->GetParamValueLocal(ParamDescriptor(31)).IsEqual(U8(99)));
  // A special id passes the device's check and reaches the root, which has no cell for it.
  EXPECT_EQ(Device()->GetParamValueLocal(ParamDescriptor(-200)).GetType(), VariantType::Empty);
  // The device has no parameters of its own and answers an id of pad 0 with an empty value rather
  // than an error. Use the owning module to get a real default.
  EXPECT_EQ(Device()->GetParamValueDefault(5).GetType(), VariantType::Empty);
}

TEST_F(ModuleTreeTest, ModulesWithoutARootOfTheModelSendNothing) {
  const RCPtr<LCustomPad> pad = LCustomPad::Create();
  // The special id still gives 1 although there is no link to send it to, the same answer as from
  // a pad inside the tree.
  EXPECT_EQ(pad->SetParamValueLocal(ParamDescriptor(-200), U8(1), false), 1);
  EXPECT_EQ(pad->SetParamValueLocal(ParamDescriptor(3), U8(1), false), -1) << "no parent";
  EXPECT_EQ(pad->GetParamValueLocal(ParamDescriptor(3)).GetType(), VariantType::Empty);
  // Unlike the local write, which answers -1, a forwarded request reports its failure as E_FAIL.
  EXPECT_EQ(pad->ForwardParamRequest(ParamDescriptor(3), U8(1)), E_FAIL);
  EXPECT_TRUE(link->sent.empty());
}

// A child's parent pointer does not keep the parent alive, so a parent has to clear it in its
// children when it goes away. Otherwise a child held from outside would be left with a dangling
// pointer. Releasing the root first and the device second shows each level doing this for its own
// children.
TEST_F(ModuleTreeTest, ChildrenHeldLongerThanTheTreeForgetTheirParent) {
  const RCPtr<ICustomPad> pad = Pad(5);
  const RCPtr<IGlobalDrumNoteSettings> note = Settings()->GetDrumNoteModule(2);
  RCPtr<IDevice> device = Device();
  root.Reset();
  EXPECT_EQ(device->GetParent(), nullptr);
  EXPECT_EQ(pad->GetParent(), device.Get()) << "the device still lives";
  device.Reset();
  EXPECT_EQ(pad->GetParent(), nullptr);
  EXPECT_EQ(note->GetParent(), nullptr);
  // With the parent gone the pad counts as its own root, just like one that was never placed.
  EXPECT_EQ(pad->GetRootModule().Get(), pad.Get());
  // Id 40 is pad 5's own first id, so the -1 comes from the missing parent and not from a foreign
  // id.
  EXPECT_EQ(pad->SetParamValueLocal(ParamDescriptor(40), U8(1), false), -1);
}

// ---- Events down the tree ----

// Leaves and composites that count the events they see, with children that may be missing.
struct EventCounts {
  int connected = 0;
  int eventB = 0;
};

// One template serves as each kind of leaf. It reports one parameter even as a pad or fader; the
// wiring still steps by the layout's widths, as pad 3's first id 24 shows below. The counts are
// shared by the whole tree through a pointer and have to outlive it.
template <class Interface>
class CountingLeaf : public Interface {
 public:
  explicit CountingLeaf(EventCounts *counts) : Interface(1), mCounts(counts) {}
  void OnDeviceConnected() override { ++mCounts->connected; }
  void PropagateEventB() override { ++mCounts->eventB; }

 private:
  EventCounts *mCounts;
};

// Counts the event for itself and then calls the base, which reaches the children through the
// Get...Module overrides. Without the base call the events would stop here and the children would
// count nothing.
class CountingSettings : public IGlobalSettings {
 public:
  explicit CountingSettings(EventCounts *counts) : IGlobalSettings(6), mCounts(counts) {
    for (int k = 0; k < 8; ++k)
      mSources.emplace_back(new CountingLeaf<IGlobalCVSourceSettings>(counts));
    for (int n = 0; n < 16; ++n)
      mNotes.emplace_back(new CountingLeaf<IGlobalDrumNoteSettings>(counts));
    for (int c = 0; c < 8; ++c)
      mChannels.emplace_back(new CountingLeaf<IGlobalCVChannelSettings>(counts));
  }
  void OnDeviceConnected() override {
    ++mCounts->connected;
    IGlobalSettings::OnDeviceConnected();
  }
  void PropagateEventB() override {
    ++mCounts->eventB;
    IGlobalSettings::PropagateEventB();
  }
  RCPtr<IGlobalCVSourceSettings> GetCVSourceModule(int32_t i) override { return At(mSources, i); }
  RCPtr<IGlobalDrumNoteSettings> GetDrumNoteModule(int32_t i) override { return At(mNotes, i); }
  RCPtr<IGlobalCVChannelSettings> GetCVChannelModule(int32_t i) override {
    return At(mChannels, i);
  }

  std::vector<RCPtr<IGlobalCVSourceSettings>> mSources;
  std::vector<RCPtr<IGlobalDrumNoteSettings>> mNotes;
  std::vector<RCPtr<IGlobalCVChannelSettings>> mChannels;

 private:
  template <class T>
  static RCPtr<T> At(const std::vector<RCPtr<T>> &children, int32_t i) {
    // The sign is tested before the cast, which would turn a negative index into a huge one. An
    // emptied slot within the range also comes back null, so callers see a missing child and a
    // wrong index alike.
    return i >= 0 && static_cast<size_t>(i) < children.size() ? children[static_cast<size_t>(i)]
                                                              : RCPtr<T>();
  }
  EventCounts *mCounts;
};

// Works like CountingSettings one level higher. Its child lists are public so that a test can
// empty single slots after construction.
class CountingDevice : public IDevice {
 public:
  explicit CountingDevice(EventCounts *counts) : IDevice(0), mCounts(counts) {
    for (int i = 0; i < 64; ++i) mPads.emplace_back(new CountingLeaf<ICustomPad>(counts));
    for (int j = 0; j < 8; ++j) mFaders.emplace_back(new CountingLeaf<ICustomFader>(counts));
    mSettings = new CountingSettings(counts);
  }
  void OnDeviceConnected() override {
    ++mCounts->connected;
    IDevice::OnDeviceConnected();
  }
  void PropagateEventB() override {
    ++mCounts->eventB;
    IDevice::PropagateEventB();
  }
  RCPtr<ICustomPad> GetCustomPadModule(int32_t i) override {
    return i >= 0 && i < 64 ? mPads[static_cast<size_t>(i)] : RCPtr<ICustomPad>();
  }
  RCPtr<ICustomFader> GetCustomFaderModule(int32_t j) override {
    return j >= 0 && j < 8 ? mFaders[static_cast<size_t>(j)] : RCPtr<ICustomFader>();
  }
  RCPtr<IGlobalSettings> GetGlobalSettingsModule() override { return mSettings; }

  std::vector<RCPtr<ICustomPad>> mPads;
  std::vector<RCPtr<ICustomFader>> mFaders;
  RCPtr<CountingSettings> mSettings;

 private:
  EventCounts *mCounts;
};

// A root of another kind (as the views' tree has) over a counting device.
class CountingRoot : public IRootModule {
 public:
  explicit CountingRoot(EventCounts *counts)
      : IRootModule(false), mDevice(new CountingDevice(counts)) {}
  // Value changes end here: this root has no cache and no link, and answers 0 for each.
  int32_t NotifyParamValueChanged(const ParamDescriptor &, const Variant &, int32_t) override {
    return 0;
  }
  RCPtr<IDevice> GetDeviceModule() override { return mDevice; }
  RCPtr<CountingDevice> mDevice;
};

TEST(ModuleEventsTest, EventsVisitEveryModuleOnceAndSkipMissingChildren) {
  EventCounts counts;
  const RCPtr<CountingRoot> root(new CountingRoot(&counts));
  root->SetFirstParamID(nullptr, 0, 0);
  root->OnDeviceConnected();
  // The root does not count itself, so the sum is the device, 64 pads, 8 faders, the settings and
  // their 32 children: 106.
  EXPECT_EQ(counts.connected, 1 + 64 + 8 + 1 + 32);
  root->PropagateEventB();
  EXPECT_EQ(counts.eventB, 106);

  // Missing children are skipped by events, wiring and lookups alike.
  root->mDevice->mPads[2] = nullptr;
  // With one pad and one drum note gone, 106 - 2 = 104 modules are left to count.
  root->mDevice->mSettings->mNotes[0] = nullptr;
  // Assigned in place, because every module of the tree holds a pointer to this very object.
  counts = EventCounts();
  root->OnDeviceConnected();
  EXPECT_EQ(counts.connected, 104);
  // Wiring again over the gaps must not close them up: pad 3 stays at 24 instead of moving to pad
  // 2's 16. The ids of the missing children, 16 and 606, have no owner.
  root->SetFirstParamID(nullptr, 0, 0);
  EXPECT_TRUE(root->GetModuleForParamID(16).IsNull());
  EXPECT_TRUE(root->GetModuleForParamID(606).IsNull());
  EXPECT_EQ(root->GetModuleForParamID(24).Get(), root->mDevice->mPads[3].Get());
  EXPECT_EQ(root->mDevice->mPads[3]->GetFirstParamID(), 24);
}

TEST(ModuleEventsTest, AnotherKindOfRootGetsNoSpecialWrites) {
  EventCounts counts;
  const RCPtr<CountingRoot> viewRoot(new CountingRoot(&counts));
  viewRoot->SetFirstParamID(nullptr, 0, 0);
  const RCPtr<LCustomPad> pad = LCustomPad::Create();
  // The pad knows the view tree's device as its parent, but that device does not list it; its own
  // pad 1 is another module. The parent pointer alone is enough for the climb to the root.
  pad->SetFirstParamID(viewRoot->mDevice.Get(), 8, 1);
  // The answer is 1, as in the device's own tree, although nothing is sent:
  // FindDeviceCommunication finds no link above this pad.
  EXPECT_EQ(pad->SetParamValueLocal(ParamDescriptor(-150), U8(1), false), 1);
  EXPECT_TRUE(ZR::LRootModule::FindDeviceCommunication(*pad).IsNull());
}

}  // namespace
}  // namespace trx88_test
