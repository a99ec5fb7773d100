#pragma once
// Helpers of the engine tests: a client that records what the engine posts on the application
// centre, engines derived for the tests, a device link that records and scripts what the engine
// asks of it, and a stepper that holds the engine's worker at each of its waits and pauses so
// that a test can walk it pass by pass on a manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.h"
#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/trx88_device/ModelTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace trx88_test {

using ZR::ConstRCPtr;
using ZR::IArray;
using ZR::LRefCountedObject;

// How long a test waits for the engine's worker before it fails.
inline constexpr std::chrono::milliseconds kEngineWaitLimit = ZR::Testing::kWaitLimit;

inline ZR::Variant Device(int32_t number) { return ZR::Variant(number); }

// ---- What the engine posts ----

// Records every notification of the three the engine posts on the application centre.
class LNoticeRecorder : public ZR::LNotificationClient {
 public:
  struct Notice {
    ZR::NotificationID id;
    ConstRCPtr<LRefCountedObject> payload;
  };

  static RCPtr<LNoticeRecorder> Create() {
    RCPtr<LNoticeRecorder> recorder(new LNoticeRecorder());
    const ZR::NotificationDistributorRCPtr center(ZR::GetApplicationNotificationCenter());
    for (const wchar_t *name : {kStateChange, kConnectionChange, kRemoteListChange}) {
      recorder->RegisterNotification(center, name);
    }
    return recorder;
  }

  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &,
                           const ZR::ConstNotificationRCPtr &notification) override {
    mNotices.push_back({notification->GetID(), notification->GetPayload()});
  }

  // Drains every centre (the idle pass) and hands over what arrived.
  std::vector<Notice> Drain() {
    ZR::LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);
    return std::exchange(mNotices, {});
  }

  static constexpr const wchar_t *kStateChange = kNidParamModuleStateChange;
  static constexpr const wchar_t *kConnectionChange = kNidDeviceConnectionStateChange;
  static constexpr const wchar_t *kRemoteListChange = kNidRemoteDeviceListChange;

 private:
  LNoticeRecorder() = default;
  std::vector<Notice> mNotices;  // UI thread only
};

inline bool Is(const LNoticeRecorder::Notice &notice, const wchar_t *name) {
  return notice.id == ZR::InternNotificationID(name);
}

// A value change as it arrived: one element of a ParamModuleStatePair or ParamModuleStateList.
struct PostedChange {
  int32_t id;
  ZR::Variant extra;
  ZR::Variant value;
};

// The payload of a state-change notice: "pair" with its one change or "list" with its changes;
// anything else is "other".
struct StateChange {
  std::string kind;
  std::vector<PostedChange> changes;
};

inline StateChange ReadStateChange(const LNoticeRecorder::Notice &notice) {
  EXPECT_TRUE(Is(notice, LNoticeRecorder::kStateChange));
  if (const auto *pair = dynamic_cast<const ParamModuleStatePair *>(notice.payload.Get())) {
    return {"pair", {{pair->first.id, pair->first.extra, pair->second}}};
  }
  if (const auto *list = dynamic_cast<const ParamModuleStateList *>(notice.payload.Get())) {
    StateChange change{"list", {}};
    for (const ZR::ParamValue &value : ReadParamValues(*list)) {
      change.changes.push_back({value.id, value.extra, value.value});
    }
    return change;
  }
  return {"other", {}};
}

// The connection states posted, in order (-1 for a payload of another kind).
inline std::vector<int32_t> PostedStates(const std::vector<LNoticeRecorder::Notice> &notices) {
  std::vector<int32_t> states;
  for (const auto &notice : notices) {
    if (!Is(notice, LNoticeRecorder::kConnectionChange)) continue;
    const auto *holder =
        dynamic_cast<const ZR::LHolder<LRootModuleEngine::DeviceConnectionState> *>(
            notice.payload.Get());
    states.push_back(holder != nullptr ? *holder->GetValuePtr() : -1);
  }
  return states;
}

// The remote device counts posted, in order (-1 for a payload of another kind).
inline std::vector<int64_t> PostedDeviceCounts(
    const std::vector<LNoticeRecorder::Notice> &notices) {
  std::vector<int64_t> counts;
  for (const auto &notice : notices) {
    if (!Is(notice, LNoticeRecorder::kRemoteListChange)) continue;
    const auto *holder = dynamic_cast<const ZR::LHolder<unsigned int> *>(notice.payload.Get());
    counts.push_back(holder != nullptr ? int64_t{*holder->GetValuePtr()} : -1);
  }
  return counts;
}

// ---- Holding the worker ----

// The worker stops at every gate (its pauses and the link's remote queries) until the test lets
// it pass; calls from the test's own thread pass at once. Each gate is one logged step.
class WorkerStepper {
 public:
  struct Step {
    std::string kind;  // "sleep", "wait", "find" or "pass" (the start of a worker pass)
    uint32_t argument = 0;
    uint32_t time = 0;  // the clock when the worker reached the gate
  };

  bool IsTestThread() const { return std::this_thread::get_id() == mTestThread; }

  // On the worker: logs the step and waits until the test lets it pass (for at most the limit;
  // past it the step is marked timed out and the worker goes on, so that nothing hangs).
  void Gate(const std::string &kind, uint32_t argument, uint32_t time) {
    std::unique_lock<std::mutex> lock(mMutex);
    const size_t index = mSteps.size();
    mSteps.push_back({kind, argument, time});
    mChanged.notify_all();
    if (!mChanged.wait_for(lock, kEngineWaitLimit, [&] { return mOpen || mPassed > index; })) {
      mTimedOut = true;
    }
  }

  // Waits until the worker has reached step index (counting from 0) and returns it; a step of
  // kind "missing" when the limit passed first.
  Step Await(size_t index) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mChanged.wait_for(lock, kEngineWaitLimit, [&] { return mSteps.size() > index; })) {
      return {"missing", 0, 0};
    }
    return mSteps[index];
  }
  // The kinds of the steps index to index + count - 1, each awaited and let past in turn.
  std::vector<std::string> PassSteps(size_t index, size_t count) {
    std::vector<std::string> kinds;
    for (size_t i = index; i < index + count; ++i) {
      kinds.push_back(Await(i).kind);
      Pass();
    }
    return kinds;
  }
  // Lets the worker past its next gate.
  void Pass() {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mPassed;
    mChanged.notify_all();
  }
  // Every gate passes from now on; Close makes them hold again from the next step.
  void Open() {
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = true;
    mChanged.notify_all();
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = false;
    mPassed = mSteps.size();
  }
  size_t GetStepCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSteps.size();
  }
  bool TimedOut() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTimedOut;
  }

 private:
  const std::thread::id mTestThread = std::this_thread::get_id();
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<Step> mSteps;  // guarded by mMutex
  size_t mPassed = 0;        // guarded by mMutex; gates let past so far
  bool mOpen = false;        // guarded by mMutex
  bool mTimedOut = false;    // guarded by mMutex
};

// A manual clock whose pauses on other threads than the test's are gates of the stepper.
class SteppedClock final : public ZR::IClock {
 public:
  explicit SteppedClock(WorkerStepper &stepper, uint32_t start)
      : mStepper(stepper), mManual(start) {}

  uint32_t GetTime() override { return mManual.GetTime(); }
  void Sleep(uint32_t milliseconds) override {
    if (!mStepper.IsTestThread()) mStepper.Gate("sleep", milliseconds, mManual.GetTime());
    mManual.Advance(milliseconds);
  }
  bool WaitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &condition,
               uint32_t milliseconds, const std::function<bool()> &ready) override {
    return mManual.WaitFor(lock, condition, milliseconds, ready);
  }
  ZR::CManualClock &Manual() { return mManual; }

 private:
  WorkerStepper &mStepper;
  ZR::CManualClock mManual;
};

// ---- A device link for the engine ----

// Records what the engine asks and answers as scripted. Connecting succeeds when connectResult
// is 0 or more; the device then counts as connected until DisconnectDevice or Drop. Devices in
// available answer "available" in their information record. The worker's remote queries are
// gates of the stepper; their answers come from the queues. With nothing queued, a wait lets its
// time-out pass (on the manual clock) and answers 1, no change, and a direct query answers 0
// with the devices of the last answer.
class LFakeEngineLink : public ZR::LDeviceCommunicationBase {
 public:
  struct RemoteAnswer {
    int32_t result;
    std::vector<int32_t> devices;  // device numbers
  };
  struct Query {
    std::string kind;  // "wait" or "find"
    uint32_t timeOut;
    std::vector<int32_t> args;
    std::vector<int32_t> listOnEntry;
    bool onTestThread;
  };

  LFakeEngineLink(WorkerStepper *stepper, ZR::CManualClock *clock)
      : mStepper(stepper), mClock(clock) {}

  int32_t GetKind() const override { return 7; }

  int32_t ConnectDevice(const ZR::Variant &device) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back("Connect(" + std::to_string(device.GetInt32()) + ")");
    if (connectResult >= 0) mConnected = true;
    return connectResult;
  }
  int32_t DisconnectDevice() override {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back("Disconnect");
    mConnected = false;
    return 0;
  }
  bool IsDeviceConnected(const ConnectionCheckArguments &arguments) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mConnectedArgs = {arguments[0], arguments[1]};
    return mConnected;
  }
  int32_t GetDeviceInfo(const ZR::Variant &device, ZR::DeviceInfoRecord &record) override {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mInfoRequests;
    record = ZR::DeviceInfoRecord();
    if (available.count(device.GetInt32()) != 0) record.bytes[ZR::kDeviceInfoAvailableByte] = 1;
    return 0;
  }
  int32_t FindDevices(const IArray<ZR::GUID> &, IArray<ZR::Variant> &devices) override {
    devices.SetCount(0);
    devices.AddItem(Device(41));
    return 0;
  }
  int32_t FindRemoteDevices(const IArray<ZR::GUID> &filter, IArray<ZR::Variant> &devices) override {
    const RemoteAnswer answer = TakeAnswer("find", 0, {}, filter, devices);
    if (answer.result >= 0) SetDevices(devices, answer.devices);
    return answer.result;
  }
  int32_t WaitForRemoteDeviceListChange(const IArray<ZR::GUID> &filter,
                                        IArray<ZR::Variant> &devices, uint32_t timeOut,
                                        const RemoteSearchArguments &arguments) override {
    const RemoteAnswer answer = TakeAnswer("wait", timeOut, {arguments.begin(), arguments.end()},
                                           filter, devices);
    if (answer.result == 0) SetDevices(devices, answer.devices);
    return answer.result;
  }
  int32_t RequestParamValues(const ZR::ParamDescriptors &descriptors) override {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::pair<int32_t, int32_t>> sent;  // (id, extra as Int32)
    for (uint32_t i = 0; i < descriptors.GetArrayCount(); ++i) {
      int32_t id = -1;
      ZR::Variant extra;
      EXPECT_EQ(descriptors.GetParamDescriptor(i, id, extra), 0);
      sent.emplace_back(id, extra.GetInt32());
    }
    mRequestSends.push_back(sent);
    return requestResult;
  }
  int32_t RequestParamRanges(const ZR::ParamRanges &) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back("RequestRanges");
    return 0;
  }
  int32_t RequestParamValue(const ZR::ParamDescriptor &descriptor) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back("RequestValue(" + std::to_string(descriptor.id) + ")");
    return 0;
  }

  // ---- Scripting, from the test thread ----

  void QueueAnswer(const std::string &kind, RemoteAnswer answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    (kind == "find" ? mFindAnswers : mWaitAnswers).push_back(std::move(answer));
  }
  // The device stays available but is no longer connected.
  void Drop() {
    std::lock_guard<std::mutex> lock(mMutex);
    mConnected = false;
  }
  void SetConnected(bool connected) {
    std::lock_guard<std::mutex> lock(mMutex);
    mConnected = connected;
  }
  // Runs on the worker inside its next remote query, before the answer is taken.
  void SetOnWorkerQuery(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mMutex);
    mOnWorkerQuery = std::move(action);
  }

  std::vector<std::string> TakeCalls() {
    std::lock_guard<std::mutex> lock(mMutex);
    return std::exchange(mCalls, {});
  }
  std::vector<Query> Queries() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mQueries;
  }
  std::vector<std::vector<std::pair<int32_t, int32_t>>> RequestSends() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequestSends;
  }
  int32_t InfoRequests() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mInfoRequests;
  }
  std::pair<int32_t, int32_t> ConnectedArgs() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mConnectedArgs;
  }

  // Set before the worker runs, or while it is held at a gate.
  int32_t connectResult = -1;
  int32_t requestResult = 0;
  std::set<int32_t> available;
  // The answer of a remote query on the test's thread (the engine's probe and list update).
  RemoteAnswer probeAnswer{1, {}};

 private:
  static void SetDevices(IArray<ZR::Variant> &devices, const std::vector<int32_t> &numbers) {
    devices.SetCount(0);
    for (int32_t number : numbers) devices.AddItem(Device(number));
  }

  RemoteAnswer TakeAnswer(const std::string &kind, uint32_t timeOut, std::vector<int32_t> args,
                          const IArray<ZR::GUID> &filter, const IArray<ZR::Variant> &devices) {
    EXPECT_EQ(filter.GetCount(), 0) << "the engine searches without a filter";
    const bool onTestThread = mStepper == nullptr || mStepper->IsTestThread();
    std::vector<int32_t> listOnEntry;
    for (int32_t i = 0; i < devices.GetCount(); ++i) {
      listOnEntry.push_back(devices.GetConstPtrAt(static_cast<uint32_t>(i))->GetInt32());
    }
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mQueries.push_back({kind, timeOut, std::move(args), listOnEntry, onTestThread});
      if (onTestThread) return probeAnswer;
      action = std::exchange(mOnWorkerQuery, nullptr);
    }
    if (action) action();
    mStepper->Gate(kind, timeOut, mClock->GetTime());
    std::lock_guard<std::mutex> lock(mMutex);
    auto &queue = kind == "find" ? mFindAnswers : mWaitAnswers;
    if (!queue.empty()) {
      RemoteAnswer answer = queue.front();
      queue.pop_front();
      if (answer.result >= 0) mRemoteNow = answer.devices;
      return answer;
    }
    if (kind == "find") return {0, mRemoteNow};
    mClock->Advance(timeOut);
    return {1, {}};
  }

  WorkerStepper *const mStepper;
  ZR::CManualClock *const mClock;
  std::mutex mMutex;
  std::vector<std::string> mCalls;        // guarded by mMutex
  std::vector<Query> mQueries;            // guarded by mMutex
  std::deque<RemoteAnswer> mWaitAnswers;  // guarded by mMutex
  std::deque<RemoteAnswer> mFindAnswers;  // guarded by mMutex
  std::vector<int32_t> mRemoteNow;        // guarded by mMutex; the devices the last answer listed
  std::vector<std::vector<std::pair<int32_t, int32_t>>> mRequestSends;  // guarded by mMutex
  std::function<void()> mOnWorkerQuery;                                 // guarded by mMutex
  std::pair<int32_t, int32_t> mConnectedArgs{0, 0};                     // guarded by mMutex
  int32_t mInfoRequests = 0;                                            // guarded by mMutex
  bool mConnected = false;                                              // guarded by mMutex
};

// ---- Engines for the tests ----

// What a test engine reports about its life, kept apart from the engine so that it can be read
// after the engine is gone.
struct EngineLife {
  std::mutex mutex;
  std::condition_variable changed;
  int runsStarted = 0;              // guarded by mutex
  int runsEnded = 0;                // guarded by mutex
  bool destroyed = false;           // guarded by mutex
  std::thread::id destroyedOn;      // guarded by mutex
  std::vector<std::string> events;  // guarded by mutex

  void Note(const std::string &event) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(event);
    changed.notify_all();
  }
  bool WaitFor(const std::function<bool()> &done) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, kEngineWaitLimit, done);
  }
  bool WaitForRunsEnded(int count) {
    return WaitFor([&] { return runsEnded >= count; });
  }
  bool WaitForDestruction() {
    return WaitFor([&] { return destroyed; });
  }
  int RunsStarted() {
    std::lock_guard<std::mutex> lock(mutex);
    return runsStarted;
  }
  int RunsEnded() {
    std::lock_guard<std::mutex> lock(mutex);
    return runsEnded;
  }
};

// The engine with the test's link (when one is given, else the engine's own), reporting itself
// connected after Initialize when asked, as the application's engine does.
class LTestEngine : public LRootModuleEngine {
 public:
  struct Options {
    RCPtr<ZR::LDeviceCommunicationBase> link;  // null: the engine's own link
    bool connected = true;
    std::set<int32_t> passThrough;
    // Runs on the worker at the start of each of its passes, before the engine looks at the
    // selected device.
    std::function<void()> onWorkerPass;
  };

  static RCPtr<LTestEngine> Create(Options options, std::shared_ptr<EngineLife> life) {
    return RCPtr<LTestEngine>(new LTestEngine(std::move(options), std::move(life)));
  }

  int32_t Initialize(int32_t firstParamID) override {
    const int32_t result = LRootModuleEngine::Initialize(firstParamID);
    if (mOptions.connected) SetDeviceConnectionState(kDeviceConnected);
    return result;
  }
  RCPtr<LRefCountedObject> CreateDeviceCommunication() override {
    if (mOptions.link) return mOptions.link;
    return LRootModuleEngine::CreateDeviceCommunication();
  }
  bool IsParamPassThrough(int32_t id) override {
    return mOptions.passThrough.count(id) != 0 || LRootModuleEngine::IsParamPassThrough(id);
  }
  bool IsSelectedDeviceAvailable() override {
    if (mOptions.onWorkerPass && std::this_thread::get_id() == mRunThread.load()) {
      mOptions.onWorkerPass();
    }
    return LRootModuleEngine::IsSelectedDeviceAvailable();
  }
  uint32_t Run(RCPtr<LRefCountedObject> *params) override {
    mRunThread.store(std::this_thread::get_id());
    {
      std::lock_guard<std::mutex> lock(mLife->mutex);
      ++mLife->runsStarted;
      mLife->changed.notify_all();
    }
    const uint32_t result = LRootModuleEngine::Run(params);
    // The threader still holds the engine here; it lets it go once this returns.
    std::lock_guard<std::mutex> lock(mLife->mutex);
    ++mLife->runsEnded;
    mLife->events.push_back("run ended");
    mLife->changed.notify_all();
    return result;
  }

  using LRootModuleEngine::GetModelRoot;
  using LRootModuleEngine::SetDeviceConnectionState;

 protected:
  ~LTestEngine() override {
    std::lock_guard<std::mutex> lock(mLife->mutex);
    mLife->destroyed = true;
    mLife->destroyedOn = std::this_thread::get_id();
    mLife->events.push_back("destroyed");
    mLife->changed.notify_all();
  }

 private:
  LTestEngine(Options options, std::shared_ptr<EngineLife> life)
      : mOptions(std::move(options)), mLife(std::move(life)) {}

  const Options mOptions;
  const std::shared_ptr<EngineLife> mLife;
  std::atomic<std::thread::id> mRunThread{};
};

// Keeps what earlier tests left in the application centre out of this one, and what this one
// leaves out of later ones.
class EngineFixtureBase : public testing::Test {
 protected:
  void SetUp() override {
    ZR::LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
    recorder = LNoticeRecorder::Create();
  }
  void TearDown() override {
    engine.Reset();
    if (recorder) recorder->Drain();
    recorder.Reset();
  }

  RCPtr<LTestEngine> MakeEngine(LTestEngine::Options options) {
    engine = LTestEngine::Create(std::move(options), life);
    EXPECT_EQ(engine->Initialize(0), 0);
    return engine;
  }

  std::shared_ptr<EngineLife> life = std::make_shared<EngineLife>();
  RCPtr<LNoticeRecorder> recorder;
  RCPtr<LTestEngine> engine;
};

}  // namespace trx88_test
