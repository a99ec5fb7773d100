// The engine's worker and connection state machine, walked pass by pass on a manual clock with a
// scripted device link: the remote-list waits and direct queries, connect retries and
// reconnects, when the worker stops, and letting the engine go while the worker runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/trx88_device/RootModuleEngineDoubles.h"

namespace trx88_test {
namespace {

using Kinds = std::vector<std::string>;
using States = std::vector<int32_t>;

constexpr uint32_t kStart = 1000;

class EngineWorkerTest : public EngineFixtureBase {
 protected:
  void TearDown() override {
    // Whatever the test left held goes on, so that letting the engine go can stop the worker.
    stepper.Open();
    EngineFixtureBase::TearDown();
    EXPECT_FALSE(stepper.TimedOut()) << "the worker waited at a gate that the test never opened";
  }

  void MakeWorkerEngine(std::function<void()> onWorkerPass = nullptr) {
    LTestEngine::Options options;
    options.link = link;
    options.connected = false;
    options.onWorkerPass = std::move(onWorkerPass);
    MakeEngine(options);
    recorder->Drain();
  }

  // The worker's remote queries (the engine's own, on the test's thread, left out).
  std::vector<LFakeEngineLink::Query> WorkerQueries() {
    std::vector<LFakeEngineLink::Query> queries;
    for (const auto &query : link->Queries()) {
      if (!query.onTestThread) queries.push_back(query);
    }
    return queries;
  }

  // Connected to available device 5 with auto reconnect, then the link drops the connection:
  // the worker's next pass finds the device gone, remembers it and fails to reconnect. The
  // worker is left held at the pause of that pass, which is step next - 1.
  void ReachReconnectPending() {
    link->available = {5};
    link->connectResult = 0;
    engine->SetAutoReconnect(true);
    ASSERT_EQ(engine->ConnectDevice(Device(5), false), 0);
    EXPECT_EQ(PostedStates(recorder->Drain()), States{3});
    ASSERT_EQ(stepper.Await(next).kind, "sleep");
    link->Drop();
    link->connectResult = -1;
    link->TakeCalls();
    stepper.Pass();
    ASSERT_EQ(stepper.Await(++next).kind, "sleep");
    EXPECT_EQ(PostedStates(recorder->Drain()), States{2});
    EXPECT_EQ(link->TakeCalls(), (Kinds{"Disconnect", "Connect(5)"})) << "the remembered device";
    ++next;
  }

  WorkerStepper stepper;
  SteppedClock clock{stepper, kStart};
  ZR::CAutoClock useClock{clock};
  const RCPtr<LFakeEngineLink> link{new LFakeEngineLink(&stepper, &clock.Manual())};
  size_t next = 0;  // the next step the test expects
};

TEST_F(EngineWorkerTest, DiscoveryWaitsEightTimesThenQueriesDirectlyAndPauses) {
  MakeWorkerEngine();
  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), 1) << "the probe's answer";

  // Each wait takes its full 1500 ms (nothing changes); the direct query is followed by a pause.
  for (size_t round = 0; round < 2; ++round) {
    const uint32_t roundStart = kStart + static_cast<uint32_t>(round) * 13500;
    for (uint32_t i = 0; i < 8; ++i) {
      const WorkerStepper::Step step = stepper.Await(next++);
      EXPECT_EQ(step.kind, "wait") << "round " << round << " step " << i;
      EXPECT_EQ(step.argument, 1500u);
      EXPECT_EQ(step.time, roundStart + 1500 * i);
      stepper.Pass();
    }
    EXPECT_EQ(stepper.Await(next++).kind, "find");
    stepper.Pass();
    const WorkerStepper::Step pause = stepper.Await(next++);
    EXPECT_EQ(pause.kind, "sleep");
    EXPECT_EQ(pause.argument, 1500u);
    EXPECT_EQ(pause.time, roundStart + 12000);
    stepper.Pass();
  }
  EXPECT_EQ(stepper.Await(next).kind, "wait");
  EXPECT_EQ(stepper.Await(next).time, kStart + 27000);

  // The engine's one probe polls once (time-out 0); the worker's waits last up to 1500 ms; all
  // pass the same further arguments.
  const auto queries = link->Queries();
  ASSERT_FALSE(queries.empty());
  EXPECT_TRUE(queries[0].onTestThread);
  EXPECT_EQ(queries[0].timeOut, 0u);
  for (const auto &query : queries) {
    if (query.kind == "wait") {
      EXPECT_EQ(query.args, (std::vector<int32_t>{0, 1, 1, 0, 0}));
    }
  }
  EXPECT_TRUE(recorder->Drain().empty()) << "an unchanged list is not posted";
}

TEST_F(EngineWorkerTest, ADeviceAddedDuringTheThirdWaitIsPostedOnceAndTheCountGoesOn) {
  MakeWorkerEngine();
  ASSERT_EQ(engine->EnableRemoteDeviceDiscovery(true), 1);
  EXPECT_EQ(stepper.PassSteps(0, 2), (Kinds{"wait", "wait"}));
  ASSERT_EQ(stepper.Await(2).kind, "wait");
  link->QueueAnswer("wait", {0, {7}});
  stepper.Pass();

  // Five more waits complete the eight, then the direct query.
  EXPECT_EQ(stepper.PassSteps(3, 6), (Kinds{"wait", "wait", "wait", "wait", "wait", "find"}));
  ASSERT_EQ(stepper.Await(9).kind, "sleep");
  EXPECT_EQ(PostedDeviceCounts(recorder->Drain()), std::vector<int64_t>{1});
  const auto queries = WorkerQueries();
  ASSERT_GE(queries.size(), 4u);
  EXPECT_TRUE(queries[2].listOnEntry.empty());
  EXPECT_EQ(queries[3].listOnEntry, std::vector<int32_t>{7}) << "each wait starts from the list";

  ZR::Array<Variant> devices;
  EXPECT_EQ(engine->UpdateRemoteDeviceList(devices), 0);
  ASSERT_EQ(devices.GetCount(), 1);
  EXPECT_EQ(devices.GetConstPtrAt(0)->GetInt32(), 7);
  EXPECT_EQ(link->Queries().size(), queries.size() + 1) << "the worker's list, no query";
}

TEST_F(EngineWorkerTest, ADirectQueryAnsweringOneKeepsTheWorkerToDirectQueries) {
  MakeWorkerEngine();
  ASSERT_EQ(engine->EnableRemoteDeviceDiscovery(true), 1);
  EXPECT_EQ(stepper.PassSteps(0, 8), Kinds(8, "wait"));
  link->QueueAnswer("find", {1, {3}});
  link->QueueAnswer("find", {1, {3}});
  link->QueueAnswer("find", {-1, {}});
  link->QueueAnswer("find", {0, {3, 4}});
  // A failed query changes nothing, not even the mode.
  EXPECT_EQ(stepper.PassSteps(8, 9),
            (Kinds{"find", "sleep", "find", "sleep", "find", "sleep", "find", "sleep", "wait"}));
  EXPECT_EQ(PostedDeviceCounts(recorder->Drain()), (std::vector<int64_t>{1, 2}));
}

TEST_F(EngineWorkerTest, RemoteDiscoveryProbesOnceAndKeepsTheProbesAnswer) {
  MakeWorkerEngine();
  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), 1);
  ASSERT_EQ(stepper.Await(0).kind, "wait");
  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), 0) << "already on";

  // Off: nothing else needs the worker, so it stops after its current wait.
  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(false), 0);
  stepper.Pass();
  EXPECT_TRUE(life->WaitForRunsEnded(1));
  EXPECT_EQ(stepper.GetStepCount(), 1u) << "the pass ended after the wait";

  EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), 1);
  EXPECT_EQ(stepper.Await(1).kind, "wait") << "started again";
  int probes = 0;
  for (const auto &query : link->Queries()) probes += query.onTestThread ? 1 : 0;
  EXPECT_EQ(probes, 1);
}

TEST_F(EngineWorkerTest, AFailedProbeLeavesDiscoveryOffAndTheWorkerUnstarted) {
  for (const int32_t failure : {int32_t{-1}, E_FAIL}) {
    SCOPED_TRACE(failure);
    link->probeAnswer = {failure, {}};
    MakeWorkerEngine();
    EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), failure);
    EXPECT_EQ(engine->EnableRemoteDeviceDiscovery(true), failure) << "kept, not asked again";
    ZR::Array<Variant> devices;
    EXPECT_EQ(engine->UpdateRemoteDeviceList(devices), failure) << "discovery is off: a query";
    engine.Reset();
    EXPECT_TRUE(life->WaitForDestruction());
    EXPECT_EQ(life->RunsStarted(), 0);
    life = std::make_shared<EngineLife>();
  }
}

TEST_F(EngineWorkerTest, AFailedConnectIsRetriedOnlyWhenAskedAndTheDeviceIsAvailable) {
  MakeWorkerEngine();
  link->available = {5};

  EXPECT_EQ(engine->ConnectDevice(Device(5), false), -1);
  Variant selected;
  engine->GetConnectedDevice(selected);
  EXPECT_EQ(selected.GetType(), VariantType::Empty);
  EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::kDeviceNotConnected);
  EXPECT_EQ(engine->ConnectDevice(Device(6), true), -1) << "device 6 is not available";
  engine->GetConnectedDevice(selected);
  EXPECT_EQ(selected.GetType(), VariantType::Empty);
  EXPECT_TRUE(recorder->Drain().empty());
  EXPECT_EQ(life->RunsStarted(), 0);

  EXPECT_EQ(engine->ConnectDevice(Device(5), true), -1);
  engine->GetConnectedDevice(selected);
  EXPECT_EQ(selected.GetInt32(), 5);
  EXPECT_EQ(PostedStates(recorder->Drain()), States{1});
  EXPECT_TRUE(engine->GetModelRoot()->IsOffline());

  // Each pass retries the connect until it succeeds; then the request is gone.
  ASSERT_EQ(stepper.Await(0).kind, "sleep");
  link->TakeCalls();
  stepper.Pass();
  ASSERT_EQ(stepper.Await(1).kind, "sleep");
  EXPECT_EQ(link->TakeCalls(), (Kinds{"Disconnect", "Connect(5)"}));
  EXPECT_TRUE(recorder->Drain().empty());
  link->connectResult = 0;
  stepper.Pass();
  ASSERT_EQ(stepper.Await(2).kind, "sleep");
  EXPECT_EQ(link->TakeCalls(),
            (Kinds{"Disconnect", "Connect(5)", "RequestRanges", "RequestValue(-8)"}));
  EXPECT_EQ(PostedStates(recorder->Drain()), States{3});
  EXPECT_FALSE(engine->GetModelRoot()->IsOffline());

  link->Drop();
  stepper.Pass();
  ASSERT_EQ(stepper.Await(3).kind, "sleep");
  EXPECT_EQ(PostedStates(recorder->Drain()), States{0}) << "no request left, no auto reconnect";
}

TEST_F(EngineWorkerTest, ALostConnectionIsRememberedAndBroughtBack) {
  MakeWorkerEngine();
  ReachReconnectPending();
  EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::kDeviceReconnectPending);
  EXPECT_EQ(link->ConnectedArgs(), (std::pair<int32_t, int32_t>{1, 500}));

  link->connectResult = 0;
  stepper.Pass();
  ASSERT_EQ(stepper.Await(next).kind, "sleep");
  EXPECT_EQ(PostedStates(recorder->Drain()), States{3});
  EXPECT_EQ(link->TakeCalls(),
            (Kinds{"Disconnect", "Connect(5)", "RequestRanges", "RequestValue(-8)"}));

  // Connected again, the remembered device is gone: a disconnect now gives 0.
  engine->SetAutoReconnect(false);
  link->Drop();
  stepper.Pass();
  ASSERT_EQ(stepper.Await(next + 1).kind, "sleep");
  EXPECT_EQ(PostedStates(recorder->Drain()), States{0});
}

TEST_F(EngineWorkerTest, TheWorkerRunsOnWhileNeededAndStopsWhenNot) {
  MakeWorkerEngine();
  ReachReconnectPending();

  engine->StopWorkerWhenIdle();
  stepper.Pass();
  ASSERT_EQ(stepper.Await(next++).kind, "sleep") << "a pending reconnect keeps the worker";
  EXPECT_EQ(link->TakeCalls(), (Kinds{"Disconnect", "Connect(5)"})) << "tried again";

  // Auto reconnect off forgets the remembered device: the next pass finds nothing to do.
  engine->SetAutoReconnect(false);
  stepper.Pass();
  ASSERT_EQ(stepper.Await(next++).kind, "sleep");
  EXPECT_EQ(PostedStates(recorder->Drain()), States{0});
  EXPECT_EQ(link->TakeCalls(), Kinds{}) << "no reconnect attempt";

  // Not connected, no discovery: the stop is asked for without waiting (the worker is held).
  engine->StopWorkerWhenIdle();
  EXPECT_EQ(life->RunsEnded(), 0);
  stepper.Pass();
  EXPECT_TRUE(life->WaitForRunsEnded(1));
  EXPECT_EQ(stepper.GetStepCount(), next);
}

TEST_F(EngineWorkerTest, LettingTheEngineGoWhileTheWorkerRunsWaitsForTheRunToEnd) {
  MakeWorkerEngine();
  ASSERT_EQ(engine->EnableRemoteDeviceDiscovery(true), 1);
  ASSERT_EQ(stepper.Await(0).kind, "wait");

  // The worker is held inside a wait while the test lets the engine go; the helper lets the
  // worker on once the release is waiting for it.
  std::thread helper([&] {
    EXPECT_TRUE(clock.Manual().WaitForWaiters(1, kEngineWaitLimit));
    life->Note("release waiting");
    stepper.Pass();
  });
  engine.Reset();
  helper.join();

  ASSERT_TRUE(life->WaitForDestruction());
  std::lock_guard<std::mutex> lock(life->mutex);
  EXPECT_EQ(life->destroyedOn, std::this_thread::get_id());
  EXPECT_EQ(life->events, (Kinds{"release waiting", "run ended", "destroyed"}));
  EXPECT_EQ(life->runsEnded, 1);
}

TEST_F(EngineWorkerTest, TheLastReleaseOnTheWorkersThreadDestroysTheEngineThereWithoutWaiting) {
  MakeWorkerEngine();
  ASSERT_EQ(engine->EnableRemoteDeviceDiscovery(true), 1);
  ASSERT_EQ(stepper.Await(0).kind, "wait");

  // The test's last reference goes to the link, which lets it go on the worker inside the
  // worker's next query: the engine is then held by its running worker alone.
  auto held = std::make_shared<RCPtr<LTestEngine>>(std::move(engine));
  link->SetOnWorkerQuery([held] { held->Reset(); });
  stepper.Pass();
  ASSERT_EQ(stepper.Await(1).kind, "wait") << "the release did not wait for its own thread";
  EXPECT_TRUE(held->IsNull());
  {
    std::lock_guard<std::mutex> lock(life->mutex);
    EXPECT_FALSE(life->destroyed) << "not under the running worker";
  }
  stepper.Pass();

  ASSERT_TRUE(life->WaitForDestruction());
  std::lock_guard<std::mutex> lock(life->mutex);
  EXPECT_NE(life->destroyedOn, std::this_thread::get_id());
  EXPECT_EQ(life->events, (Kinds{"run ended", "destroyed"}));
}

TEST_F(EngineWorkerTest, ConnectingWhileAStoppingRunWantsTheEngineLockDoesNotHang) {
  // The worker is held at the start of each pass, before it takes the engine lock.
  MakeWorkerEngine([this] { stepper.Gate("pass", 0, clock.GetTime()); });
  link->available = {5};
  link->connectResult = 0;
  ASSERT_EQ(engine->ConnectDevice(Device(5), false), 0);
  ASSERT_EQ(stepper.Await(0).kind, "pass");
  // Nothing needs the worker any more: it is asked to stop, but is still in its pass.
  EXPECT_EQ(engine->DisconnectDevice(), 0);
  EXPECT_EQ(PostedStates(recorder->Drain()), (States{3, 0}));

  // Connecting again must start the worker anew, which waits for the stopping run; that run
  // needs the engine lock to finish its pass.
  bool hung = false;
  std::thread helper([&] {
    EXPECT_TRUE(clock.Manual().WaitForWaiters(1, kEngineWaitLimit));
    stepper.Pass();
    if (stepper.Await(1).kind != "sleep") {
      // The run could not go on: free the connect by letting its wait time out.
      hung = true;
      clock.Manual().Advance(LRootModuleEngine::kStopWorkerTimeLimit);
      return;
    }
    stepper.Pass();
  });
  EXPECT_EQ(engine->ConnectDevice(Device(5), false), 0);
  helper.join();
  EXPECT_FALSE(hung);
  EXPECT_EQ(life->RunsEnded(), 1);
  EXPECT_EQ(stepper.Await(2).kind, "pass") << "a new run started";
  EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::kDeviceConnected);
}

}  // namespace
}  // namespace trx88_test
