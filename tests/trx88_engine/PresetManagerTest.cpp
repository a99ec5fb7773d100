// The project-file manager on real files: the record layout of a saved project (read back by the
// tests' own reader), save and load of every project and global value, the load results
// and their notifications, loads that change nothing, saves that fail without harming the old
// file, and the message boxes and the remembered folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Panel/UI/DriverCommon/PresetManager.h"
#include "Panel/UI/DriverCommon/PresetNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/System/IniFileManager.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/ProjectFileReader.h"
#include "tests/trx88_engine/AppEngineFixture.h"

namespace trx88_engine_test {
namespace {

namespace fs = std::filesystem;
using ZR::LPresetManager;
using String = ZR::StringT<wchar_t, char>;

// Takes pairs of first id and count. Their order is kept, and it matters, because the manager
// writes the records of a file in the order of the ranges it is given.
Array<ParamRange> Ranges(std::initializer_list<ParamRange> list) {
  Array<ParamRange> ranges;
  for (const ParamRange &range : list) ranges.AddItem(range);
  return ranges;
}
// The two ranges meet without a gap: ids 0 to 591 hold the project and ids 592 to 629 the global
// settings, so the {0, 630} used further down covers both kinds in one file.
const Array<ParamRange> kProject = Ranges({{0, 592}});
const Array<ParamRange> kSettings = Ranges({{592, 38}});

// A file that cannot be opened comes back as an empty block, because its stream has nothing to
// read, so a caller has to check the size or the content.
Bytes ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Truncating first means that a short case file keeps no tail from a longer one written to the
// same path before it.
void WriteFile(const fs::path &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}
String PathText(const fs::path &path) { return String(path.string().c_str()); }

// The file layout is read back by the tests' own reader, apart from the manager's code.
using FileRecord = ZR::Testing::SProjectFileRecord;
using ParsedFile = ZR::Testing::SParsedProjectFile;
using ZR::Testing::ParseProjectFile;
ParsedFile ParseFile(const Bytes &file) { return ParseProjectFile(file); }

// Records the two load notifications in order, with the result of the second.
class LoadListener : public ZR::LNotificationClient {
 public:
  // The protected destructor rules out a listener on the stack. It has to be made here and is
  // released through its counted pointer.
  static ZR::RCPtr<LoadListener> Create() { return ZR::RCPtr<LoadListener>(new LoadListener()); }
  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &,
                           const ZR::ConstNotificationRCPtr &notification) override {
    const std::wstring name(notification->GetName().GetData());
    events.push_back(name);
    // A name other than the pre-load one is treated as the post-load notification. That holds
    // because the fixture registers the listener for just these two names.
    if (name == ZR::kNidPresetFilePreLoad) {
      EXPECT_TRUE(notification->GetPayload().IsNull());
    } else {
      const auto *data = dynamic_cast<const ZR::LPresetFileLoadNotificationData *>(
          notification->GetPayload().Get());
      // On a payload of another kind the assertion leaves the function, so no result is recorded
      // and a test that compares the results fails too.
      ASSERT_NE(data, nullptr);
      results.push_back(data->GetResult());
    }
  }
  // Names in the order of arrival. A test that loads more than once and compares single runs has
  // to clear this and the results in between.
  std::vector<std::wstring> events;
  std::vector<int32_t> results;

 protected:
  ~LoadListener() override = default;
};

// Gives a test its own folder, a manager and a listener on top of the engine fixture. The manager
// reaches the engine through the services when it is called, so a test can swap or remove
// services.mEngine without making a new manager.
class PresetManagerTest : public EngineFixture {
 protected:
  PresetManagerTest() {
    // The random suffix keeps test processes that run at the same time out of each other's files.
    folder = fs::temp_directory_path() /
             ("trx88_engine_presets_" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    listener->RegisterNotification(manager, ZR::kNidPresetFilePreLoad);
    listener->RegisterNotification(manager, ZR::kNidPresetFilePostLoad);
  }
  ~PresetManagerTest() override {
    // The listener lets go of its registrations before the manager is released. A test may already
    // have reset the manager, in which case no registrations are left and both calls have nothing
    // to do.
    listener->UnregisterAll();
    manager.Reset();
    // With an error code, remove_all reports a failed removal there and does not throw a
    // filesystem error out of a destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  int32_t Save(const fs::path &path, const Array<ParamRange> &ranges) {
    return manager->SavePresetFile(PathText(path), ranges);
  }
  int32_t Load(const fs::path &path, const Array<ParamRange> &ranges) {
    return manager->LoadPresetFile(PathText(path), ranges);
  }
  // The order of a directory iterator is unspecified, so the names are sorted to let a test
  // compare the whole list at once.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  // Made before the constructor body runs, which is why the body can register the listener on it
  // straight away.
  ZR::RCPtr<LPresetManager> manager = LPresetManager::Create();
  ZR::RCPtr<LoadListener> listener = LoadListener::Create();
};

// The values of each parameter kind as the model's defaults give them.
bool IsColourId(int32_t id) { return Wire::IsColourParam(id); }

TEST_F(PresetManagerTest, ASavedDefaultProjectHasTheRecordLayout) {
  const fs::path path = folder / "Default.TRX88";
  ASSERT_EQ(Save(path, kProject), 0);
  const Bytes file = ReadFile(path);
  // The header takes 12 bytes, the 448 single-byte values 25 each and the 144 colours 63 each: 12
  // + 11200 + 9072 = 20284. The next line pins the total as a plain number, so a slip in this sum
  // would show.
  EXPECT_EQ(file.size(), 12u + 448u * 25u + 144u * 63u);
  EXPECT_EQ(file.size(), 20284u);

  const ParsedFile parsed = ParseFile(file);
  EXPECT_EQ(parsed.version, 2u);
  EXPECT_EQ(parsed.deviceA, 0u);
  EXPECT_EQ(parsed.deviceB, 0u);
  // An assertion and not an expectation, because the loop below indexes 592 records and would read
  // past the end of a shorter list.
  ASSERT_EQ(parsed.records.size(), 592u);
  const Wire::ProjectBytes defaults = Wire::MakeDefaultProject();
  for (int32_t id = 0; id < 592; ++id) {
    SCOPED_TRACE(id);
    const FileRecord &r = parsed.records[static_cast<size_t>(id)];
    const bool colour = IsColourId(id);
    // Record n holds id n, so a range is written in ascending id order with no value left out.
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.length, colour ? 63u : 25u);
    EXPECT_EQ(r.reserved, 0u);
    // In both shapes the value length is 12 less than the record length: 25 - 13 and 63 - 51. The
    // difference is the record's own three words, which are its length, the reserved word and the
    // id.
    EXPECT_EQ(r.valueLength, colour ? 51u : 13u);
    EXPECT_EQ(r.valueFormat, 1u);
    // These type numbers are part of the stored format. A change to them would make existing
    // project files unreadable, even if save and load still agreed with each other.
    EXPECT_EQ(r.valueType, colour ? 16u : 3u);
    EXPECT_EQ(r.data, Wire::GetProjectValue(defaults, id));
  }
}

TEST_F(PresetManagerTest, ASavedGlobalSettingsFileHoldsTheThirtyEightSettings) {
  const fs::path path = folder / "Default.TRX88GlobalSettings";
  ASSERT_EQ(Save(path, kSettings), 0);
  const Bytes file = ReadFile(path);
  // Settings are single bytes without exception, so the size is 12 + 950 = 962.
  EXPECT_EQ(file.size(), 12u + 38u * 25u);
  const ParsedFile parsed = ParseFile(file);
  ASSERT_EQ(parsed.records.size(), 38u);
  const Wire::SettingsValues defaults = Wire::DefaultSettingsValues();
  for (int32_t i = 0; i < 38; ++i) {
    // The ids in the file are the engine's own, starting at 592, and not positions within the
    // range. This is how a load can tell settings from project values.
    EXPECT_EQ(parsed.records[static_cast<size_t>(i)].id, 592 + i);
    EXPECT_EQ(parsed.records[static_cast<size_t>(i)].valueType, 3u);
    // The braces make a block of one byte with this value, not a block of that many bytes.
    EXPECT_EQ(parsed.records[static_cast<size_t>(i)].data, Bytes{defaults[i]});
  }
  // Ranges are written in the order given.
  ASSERT_EQ(Save(path, Ranges({{600, 2}, {3, 1}})), 0);
  // The range {600, 2} gives ids 600 and 601, then {3, 1} gives id 3. The records are not sorted
  // by id, and the three of them replace the 38 from the first save.
  const ParsedFile mixed = ParseFile(ReadFile(path));
  ASSERT_EQ(mixed.records.size(), 3u);
  EXPECT_EQ(mixed.records[0].id, 600);
  EXPECT_EQ(mixed.records[1].id, 601);
  EXPECT_EQ(mixed.records[2].id, 3);
  // The manager keeps the ranges of its last save. The count is of ranges, here 2, and not of the
  // three ids they cover.
  EXPECT_EQ(manager->GetSaveRanges().GetCount(), 2);
}

TEST_F(PresetManagerTest, EveryProjectAndGlobalValueSurvivesSaveAndLoad) {
  // Pattern values differ from the defaults, so a value that the load skipped would stand out
  // later.
  const Wire::ProjectBytes project = Wire::MakePatternProject(21);
  const Wire::SettingsValues settings = Wire::PatternSettingsValues(21);
  SetProject(project);
  SetSettings(settings);
  const fs::path projectPath = folder / "Pattern.TRX88";
  const fs::path settingsPath = folder / "Pattern.TRX88GlobalSettings";
  ASSERT_EQ(Save(projectPath, kProject), 0);
  ASSERT_EQ(Save(settingsPath, kSettings), 0);

  // A fresh engine with the defaults takes both files.
  engine = ZR::LPresetEditorAppEngine::Create();
  // The manager stays the same while the engine behind the services changes, so the values it
  // loads must end up in the new engine.
  services.mEngine = engine;
  ASSERT_EQ(engine->Initialize(0), 0);
  // Shows that the new engine starts from the defaults, so the pattern seen after the load can
  // have come from the file alone.
  ExpectProject(Wire::MakeDefaultProject());
  EXPECT_EQ(Load(projectPath, kProject), 0);
  ExpectProject(project);
  // The project load must leave the settings alone. They change with the second file.
  ExpectSettings(Wire::DefaultSettingsValues());
  EXPECT_EQ(Load(settingsPath, kSettings), 0);
  ExpectSettings(settings);
  EXPECT_EQ(listener->results, (std::vector<int32_t>{0, 0}));
}

TEST_F(PresetManagerTest, RangesChooseWhatALoadChanges) {
  SetProject(Wire::MakePatternProject(3));
  SetSettings(Wire::PatternSettingsValues(3));
  const fs::path path = folder / "All.TRX88";
  ASSERT_EQ(Save(path, Ranges({{0, 630}})), 0);

  engine = ZR::LPresetEditorAppEngine::Create();
  services.mEngine = engine;
  ASSERT_EQ(engine->Initialize(0), 0);
  // Only the global settings of a file that holds everything.
  EXPECT_EQ(Load(path, kSettings), 0);
  // The file also holds project pattern 3, yet the project stays at its defaults, because ids
  // outside the requested range are passed over.
  ExpectProject(Wire::MakeDefaultProject());
  ExpectSettings(Wire::PatternSettingsValues(3));
  EXPECT_EQ(manager->GetLoadRanges().GetCount(), 1);
  // A file with nothing in the ranges is refused as a damaged one is, and changes nothing: a
  // global-settings file loaded as a project, and a project loaded as global settings.
  const fs::path settingsOnly = folder / "Only.TRX88GlobalSettings";
  ASSERT_EQ(Save(settingsOnly, kSettings), 0);
  const fs::path projectOnly = folder / "Only.TRX88";
  ASSERT_EQ(Save(projectOnly, kProject), 0);
  // At this point the project has its defaults and the settings have pattern 3. Both refused loads
  // are compared with this one snapshot, so a change made by the first would also show after the
  // second.
  const Array<ParamValue> before = AllValues();
  EXPECT_EQ(Load(settingsOnly, kProject), ZR::kPresetFileCorrupt);
  EXPECT_TRUE(SameValues(AllValues(), before));
  EXPECT_EQ(Load(projectOnly, kSettings), ZR::kPresetFileCorrupt);
  EXPECT_TRUE(SameValues(AllValues(), before));
}

// Every refused file leaves the values as they were, is announced with its result, and writes
// why it was refused, with the offset of what is wrong, to standard error (the box the user
// sees names no reason).
TEST_F(PresetManagerTest, LoadResultsAreAnnouncedAndOnlyASoundFileChangesValues) {
  const fs::path good = folder / "Good.TRX88";
  SetProject(Wire::MakePatternProject(8));
  ASSERT_EQ(Save(good, kProject), 0);
  const Bytes sound = ReadFile(good);
  // The engine goes back to the defaults while the file holds pattern 8. If a refused load applied
  // even some of the sound records, the values would move and the comparison would fail.
  SetProject(Wire::MakeDefaultProject());

  // Copies the sound file and overwrites four bytes with a little-endian word: withWord(0, 3) puts
  // 03 00 00 00 at the start, where the format version is.
  auto withWord = [&](size_t offset, uint32_t word) {
    Bytes bytes = sound;
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
    return bytes;
  };
  // Damage far into the file: the records before it are sound, and still nothing may change.
  const size_t lateRecord = sound.size() - 25;
  const std::string late = "the record at offset " + std::to_string(lateRecord);
  // The id is at offset 8 of a record. Two of its bytes are enough for these ids: 591 is stored as
  // 4F 02, and 0x4F | 0x02 << 8 gives 591 again.
  const int32_t lateId = static_cast<int32_t>(sound[lateRecord + 8] | sound[lateRecord + 9] << 8);
  // Wrong in two ways, with version 3 and a second device id of 1. The expected result is the one
  // for the device, so the device ids have to be checked before the version.
  Bytes newerForAnotherDevice = withWord(0, 3);
  newerForAnotherDevice[8] = 1;
  // Read as a header, the bytes from offset 4 are "a pr" and "ojec". As little-endian words these
  // are 0x72702061 and 0x63656A6F, the two device ids that the expected message prints in decimal.
  // The result is therefore the one for a wrong device.
  const std::string text = "Not a project file at all";
  // What stands at the path when the load begins. The kinds other than a plain file show that the
  // manager looks at what it opens before it trusts the content.
  enum class EPlace { kFile, kNothing, kPipe, kDevice, kFolder, kUnreadable };
  const struct {
    const char *name;
    Bytes file;
    int32_t result;
    // Compared word for word with the end of the logged line, so offsets and counts in the message
    // are part of what is checked.
    std::string reason;
    // The default lets a row leave out the place when its bytes are simply written to a file.
    EPlace place = EPlace::kFile;
  } cases[] = {
      {"older", withWord(0, 1), -1, "format version 1 at offset 0 where 2 is expected"},
      {"newer", withWord(0, 3), -2, "format version 3 at offset 0 where 2 is expected"},
      {"wrong device", withWord(4, 1), -4,
       "device ids 1, 0 at offset 4 where 0, 0 are expected"},
      {"wrong device before newer", newerForAnotherDevice, -4,
       "device ids 0, 1 at offset 4 where 0, 0 are expected"},
      {"reserved word set late", withWord(lateRecord + 4, 1), -3,
       late + " has the reserved word 1, not 0"},
      {"length word 15 late", withWord(lateRecord, 15), -3,
       late + " has the length 15, below 16"},
      {"a value of another format late", withWord(lateRecord + 16, 9), -3,
       late + " (parameter " + std::to_string(lateId) + ") holds no well-formed value"},
      {"cut short", Bytes(sound.begin(), sound.end() - 1), -3,
       late + " has the length 25 where 24 bytes remain"},
      {"cut inside a length word", Bytes(sound.begin(), sound.begin() + 14), -3,
       "the record at offset 12 is cut short: 2 bytes remain"},
      {"shorter than a header", Bytes(sound.begin(), sound.begin() + 11), -3,
       "11 bytes, shorter than the header of 12"},
      {"empty", Bytes(), -3, "0 bytes, shorter than the header of 12"},
      {"text", Bytes(text.begin(), text.end()), -4,
       "device ids 1919950945, 1667590767 at offset 4 where 0, 0 are expected"},
      // Sound, but cut right after its header: no value of the project.
      {"header only", Bytes(sound.begin(), sound.begin() + 12), -3,
       "no value of the kind asked for in 12 bytes"},
      {"missing", Bytes(), -3, "No such file or directory", EPlace::kNothing},
      {"a folder", Bytes(), -3, "Is a directory", EPlace::kFolder},
      {"not to be read by the user", sound, -3, "Permission denied", EPlace::kUnreadable},
      {"a named pipe", Bytes(), -3, "not a regular file", EPlace::kPipe},
      {"a device", Bytes(), -3, "not a regular file", EPlace::kDevice},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Root reads whatever the permissions say.
    if (c.place == EPlace::kUnreadable && geteuid() == 0) continue;
    // The device is a path of the system, so the steps below that remove or write must leave it
    // alone.
    const fs::path path =
        c.place == EPlace::kDevice ? fs::path("/dev/zero") : folder / "Case.TRX88";
    // Clears whatever the case before left, be it a file or a folder. A file without permissions
    // can go too, since removal depends on the rights of the folder that holds it.
    if (c.place != EPlace::kDevice) fs::remove_all(path);
    // Declared inside the loop, so the pipe lasts through the load of its own case and is gone
    // before the next one.
    std::unique_ptr<ZR::Platform::Testing::CNamedPipe> pipe;
    switch (c.place) {
      case EPlace::kFile: WriteFile(path, c.file); break;
      case EPlace::kNothing: break;
      case EPlace::kDevice: break;
      case EPlace::kPipe:
        pipe = std::make_unique<ZR::Platform::Testing::CNamedPipe>(path.string());
        break;
      case EPlace::kFolder: fs::create_directory(path); break;
      case EPlace::kUnreadable:
        WriteFile(path, c.file);
        fs::permissions(path, fs::perms::none);
        break;
    }
    listener->events.clear();
    listener->results.clear();
    const Array<ParamValue> before = AllValues();
    int32_t result = 0;
    // One call for both ways of running it below, so the pipe case goes through the same load as
    // the others.
    const auto load = [&] { result = Load(path, kProject); };
    ::testing::internal::CaptureStderr();
    if (pipe) {
      // Opening a named pipe for reading normally waits for a writer, and none comes here. The
      // time limit turns such a wait into a failure instead of a test that hangs.
      EXPECT_TRUE(pipe->FinishesWithin(ZR::Platform::Testing::kNamedPipeLimit, load));
    } else {
      load();
    }
    // This ends the capture. Only one capture of standard error can be open at a time, so it must
    // be collected before the next turn of the loop starts another.
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(SameValues(AllValues(), before)) << "values changed";
    // A refused load sends both notifications, in this order, so a client that prepares on the
    // first can count on the second.
    EXPECT_EQ(listener->events,
              (std::vector<std::wstring>{ZR::kNidPresetFilePreLoad, ZR::kNidPresetFilePostLoad}));
    EXPECT_EQ(listener->results, std::vector<int32_t>{c.result});
    // The whole output is compared, so one refusal writes one line and nothing else.
    EXPECT_EQ(logged, "LoadPresetFile: " + path.string() + " not loaded: " + c.reason + "\n");
  }
  // The device case does not clear this path, so it is cleared once more after the loop.
  fs::remove_all(folder / "Case.TRX88");

  // The sound file itself, without a word.
  ::testing::internal::CaptureStderr();
  // The undamaged bytes load, so the refusals above come from the changes made to them and not
  // from the file they began as.
  EXPECT_EQ(Load(good, kProject), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ExpectProject(Wire::MakePatternProject(8));
}

TEST_F(PresetManagerTest, AFailedSaveLeavesTheOldFileByteForByte) {
  const fs::path path = folder / "Kept.TRX88";
  SetProject(Wire::MakePatternProject(1));
  ASSERT_EQ(Save(path, kProject), 0);
  const Bytes old = ReadFile(path);
  // The engine now differs from the file, so a save that got through would change the bytes and be
  // noticed.
  SetProject(Wire::MakePatternProject(2));

  using Step = ZR::Platform::AtomicWriteFault::Step;
  // The faults follow an atomic write through its steps: make a temporary file, write, sync,
  // close, rename. The old file is replaced by the rename, so a failure at or before that point
  // must leave it whole.
  const struct {
    const char *name;
    ZR::Platform::AtomicWriteFault fault;
  } cases[] = {
      {"temporary file", {Step::CreateTemporary, 1, ENOSPC}},
      {"first write", {Step::Write, 1, ENOSPC}},
      {"short writes, then a failure", {Step::Write, 3, EIO, 100}},
      {"sync", {Step::Sync, 1, EIO}},
      {"close", {Step::Close, 1, EDQUOT}},
      {"rename", {Step::Rename, 1, EACCES}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The fault lasts as long as this block, so the checks after it and the next case run
      // without it.
      ZR::Platform::ScopedAtomicWriteFault fault(c.fault);
      // The caller gets the same E_FAIL whichever step failed and whatever the system error was.
      EXPECT_EQ(Save(path, kProject), E_FAIL);
    }
    EXPECT_EQ(ReadFile(path), old);
    // The list must hold the old file alone, so a failed save also has to remove the temporary
    // file it had begun.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Kept.TRX88"}) << "a temporary file stayed";
  }
  // A save that fails before any file exists leaves none.
  {
    ZR::Platform::ScopedAtomicWriteFault fault({Step::Rename, 1, EIO});
    EXPECT_EQ(Save(folder / "New.TRX88", kProject), E_FAIL);
  }
  EXPECT_FALSE(fs::exists(folder / "New.TRX88"));
  // Paths that cannot be written at all.
  EXPECT_EQ(Save(folder / "no such folder" / "x.TRX88", kProject), E_FAIL);
  EXPECT_EQ(manager->SavePresetFile(String(), kProject), E_FAIL);
  // And the same save, unhindered, replaces the file.
  EXPECT_EQ(Save(path, kProject), 0);
  // The file held pattern 1 and the engine holds pattern 2, so equal bytes would mean that the
  // save reported success without replacing the file.
  EXPECT_NE(ReadFile(path), old);
}

TEST_F(PresetManagerTest, WithoutAnEngineNothingIsReadOrWritten) {
  const fs::path path = folder / "x.TRX88";
  // Saved while there still is an engine, so that the load below fails for want of an engine and
  // not for want of a file.
  ASSERT_EQ(Save(path, kProject), 0);
  services.mEngine.Reset();
  EXPECT_EQ(Save(folder / "y.TRX88", kProject), E_FAIL);
  EXPECT_FALSE(fs::exists(folder / "y.TRX88"));
  EXPECT_EQ(Load(path, kProject), E_FAIL);
  // The load is still announced with its failure, while the failed save before it adds no result.
  EXPECT_EQ(listener->results, std::vector<int32_t>{E_FAIL});
}

TEST_F(PresetManagerTest, AControlPanelSettingsRequestLoadsEveryIdOfThePath) {
  SetProject(Wire::MakePatternProject(4));
  SetSettings(Wire::PatternSettingsValues(4));
  const fs::path path = folder / "Panel.TRX88";
  ASSERT_EQ(Save(path, Ranges({{0, 630}})), 0);
  SetProject(Wire::MakeDefaultProject());
  SetSettings(Wire::DefaultSettingsValues());

  const auto center = ZR::GetApplicationNotificationCenter();
  // Drops what is already queued, so the two requests below start from an empty queue.
  center->DiscardAll();
  // Posting just queues the request. The load happens inside ProcessAllQueues, so the values must
  // not be checked before that call.
  center->PostNotification(ZR::LNotification::Create(
      ZR::kNidGlobalLoadControlPanelSettings, ZR::LStringableString::Create(PathText(path))));
  // A payload of another kind is passed over.
  center->PostNotification(ZR::LNotification::Create(ZR::kNidGlobalLoadControlPanelSettings));
  ZR::LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
  ExpectProject(Wire::MakePatternProject(4));
  ExpectSettings(Wire::PatternSettingsValues(4));
  // One result for two requests: the one without a path started no load and announced nothing.
  EXPECT_EQ(listener->results, std::vector<int32_t>{0});
  ASSERT_EQ(manager->GetLoadRanges().GetCount(), 1);
  // The request carries a path but no ranges. The manager fills in {0, 630} itself, which covers
  // both project and settings.
  EXPECT_EQ(manager->GetLoadRanges().GetConstData()[0].first, 0);
  EXPECT_EQ(manager->GetLoadRanges().GetConstData()[0].count, 630);
}

TEST_F(PresetManagerTest, LettingTheManagerGoEndsItsRegistrations) {
  const auto center = ZR::GetApplicationNotificationCenter();
  const int32_t registered = center->GetRegistrationCount();
  manager.Reset();
  // The manager holds one registration of its own with the application's center. If it stayed
  // behind, the count would not drop.
  EXPECT_EQ(center->GetRegistrationCount(), registered - 1);
  // The fixture registered the listener twice on the manager, and both registrations end with the
  // manager, without a call to UnregisterAll.
  EXPECT_EQ(listener->GetRegistrationCount(), 0);
}

// ---- Message boxes and the remembered folder ----

TEST(PresetFileMessagesTest, EachLoadResultHasItsBox) {
  ZR::Testing::CPresetEditorServicesDouble services;
  const std::wstring caption = L"Project File Load";
  const std::wstring text =
      L"Project file is not compatible with this version of the Project editor";
  const struct {
    const wchar_t *id;
    int32_t (*show)();
  } boxes[] = {
      {L"SETTINGS_FILE_LOAD_OLDER_MESSAGE", &ZR::ShowPresetFileOlderMessage},
      {L"SETTINGS_FILE_LOAD_NEWER_MESSAGE", &ZR::ShowPresetFileNewerMessage},
      {L"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE", &ZR::ShowPresetFileCorruptMessage},
      {L"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE", &ZR::ShowPresetFileWrongDeviceMessage},
      {L"SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE", &ZR::ShowPresetFileTranslationFailureMessage},
  };
  services.mStrings[L"SETTINGS_FILE_LOAD_CAPTION"] = caption;
  // The text is the same for the five boxes, so each gets its id in front. A function that looked
  // up another box's string would then show the wrong text.
  for (const auto &box : boxes) services.mStrings[box.id] = std::wstring(box.id) + L": " + text;

  {
    ZR::CAutoApplicationServices installed(&services);
    for (const auto &box : boxes) {
      SCOPED_TRACE(testing::Message() << box.id);
      // The answer is queued before the box is shown, and the function must pass it on as its own
      // result.
      services.mApplication.QueueMessageBoxAnswer(IDOK);
      EXPECT_EQ(box.show(), IDOK);
      const auto &shown = services.mApplication.GetMessageBoxes().back();
      EXPECT_EQ(std::wstring(shown.text.GetData()), std::wstring(box.id) + L": " + text);
      EXPECT_EQ(std::wstring(shown.caption.GetData()), caption);
      EXPECT_EQ(shown.type, MB_ICONERROR);
      // The plain number pins the whole style: the error icon with a lone OK button, whose flag is
      // 0.
      EXPECT_EQ(shown.type, 0x10u);
    }
    EXPECT_EQ(services.mApplication.GetMessageBoxes().size(), 5u);
  }
  // Without the editor's services there is nobody to show a box.
  ZR::Testing::CApplicationServicesDouble plain;
  // The editor's services were uninstalled at the end of the block above. These are application
  // services without the editor's part, so the function returns 0 and shows nothing.
  ZR::CAutoApplicationServices installed(&plain);
  EXPECT_EQ(ZR::ShowPresetFileCorruptMessage(), 0);
  EXPECT_TRUE(plain.GetMessageBoxes().empty());
}

TEST(PresetFileMessagesTest, TheLastFolderIsRememberedInTheUserSettings) {
  const fs::path folder = fs::temp_directory_path() /
                          ("trx88_engine_settings_" + std::to_string(std::random_device()()));
  fs::create_directories(folder);
  ZR::RCPtr<ZR::LIniFileManager> store(new ZR::LIniFileManager());
  ZR::IniFileInfo *file = nullptr;
  // OpenFile hands back the file through its last argument. The check accepts zero and positive
  // results and stops the test on a negative one, before the pointer is used.
  ASSERT_GE(store->OpenFile(PathText(folder / "UserSettings.ini"), L"1_0_0", L"TRX88 Editor", file),
            0);
  ZR::Testing::CPresetEditorServicesDouble services;
  ZR::CAutoApplicationServices installed(&services);
  const ZR::RCPtr<ZR::LFileDialog> dialog(new ZR::LFileDialog(L"/home/user/Projects"));

  // No settings file yet: nothing to store into.
  EXPECT_EQ(ZR::StorePresetLastFolderPath(*dialog), ZR::kIniFileUnknownHandle);
  services.mApplication.mIniFileManager = store.Get();
  // The folder is stored through the file in slot 1, so both the store and this slot have to be
  // set before the second attempt.
  services.mApplication.mSettingsFiles[1] = file;
  EXPECT_EQ(ZR::StorePresetLastFolderPath(*dialog), 0);
  String stored;
  // Reads the key straight from the store, so a change to the key's name is noticed as well as a
  // wrong value.
  EXPECT_EQ(store->GetString(file, L"PresetLastFolderPath", L"", stored), 0);
  EXPECT_EQ(std::wstring(stored.GetData()), L"/home/user/Projects");
  // The files are closed before their folder is removed. The file pointer is not used after this.
  store->CloseAllFiles();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace trx88_engine_test
