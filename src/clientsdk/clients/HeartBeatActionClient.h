#pragma once
#include <cstdint>

#include "clientsdk/worker/RemoteActionClient.h"

namespace Kestrix::ClientSDK {

// Keeps the session alive: a HeartBeat once more than 60 seconds have passed
// without any action on channels 1 and 2.
class HeartBeatActionClient : public RemoteActionClient {
 public:
  // Round-trip times of the heartbeats, in seconds.
  class HeartBeartStatistics {
   public:
    float SampleCount = 0;
    float TotalDelay = 0;
    float MaxDelay = 0;
    float MinDelay = 0;
    float LastDelay = 0;
    float AverageDelay() const { return SampleCount == 0 ? 0.0f : TotalDelay / SampleCount; }
    void AddSample(float delay);
  };

  static constexpr int64_t HeartBeartIntervalSeconds = 60;

  explicit HeartBeatActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  // Called by the worker for every action of channels 1 and 2.
  void UpdateHeartBeatNextSentTime(int64_t now) { NextSentHeartBeatTime = now + HeartBeartIntervalSeconds; }
  const HeartBeartStatistics& Statistics() const { return statistics; }
  int64_t GetNextSentHeartBeatTime() const { return NextSentHeartBeatTime; }

 protected:
  void OnConnect(int64_t now) override;
  void OnDisconnect(int64_t now) override;
  void OnUpdate(int64_t now) override;

 private:
  void SendHeartBeat(int64_t now);

  bool AutoRefresh = false;
  int64_t NextSentHeartBeatTime = 0;
  HeartBeartStatistics statistics;
};

}  // namespace Kestrix::ClientSDK
