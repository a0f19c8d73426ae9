#include "clientsdk/clients/HeartBeatActionClient.h"

#include <algorithm>
#include <memory>

#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "foundation/login/HeartBeat.h"

namespace Kestrix::ClientSDK {

void HeartBeatActionClient::HeartBeartStatistics::AddSample(float delay) {
  SampleCount += 1;
  TotalDelay += delay;
  MaxDelay = std::max(delay, MaxDelay);
  // 0 means no minimum yet, so a sample of exactly 0 is replaced by the next.
  MinDelay = MinDelay == 0 ? delay : std::min(delay, MinDelay);
  LastDelay = delay;
}

void HeartBeatActionClient::OnConnect(int64_t now) {
  AutoRefresh = true;
  SendHeartBeat(now);
}

void HeartBeatActionClient::OnDisconnect(int64_t) { AutoRefresh = false; }

void HeartBeatActionClient::OnUpdate(int64_t now) {
  if (AutoRefresh && NextSentHeartBeatTime < now) SendHeartBeat(now);
}

void HeartBeatActionClient::SendHeartBeat(int64_t now) {
  RemoteServiceActionWorker& worker = Master();
  int64_t sentAt = worker.StopwatchMilliseconds();
  // A failed heartbeat is a sample too: only the round trip is measured.
  worker.RunAction(std::make_shared<Kestrix::BaseGame::HeartBeat>(),
                   [this, &worker, sentAt](const NetActionCallbackContext&) {
                     statistics.AddSample(static_cast<float>(worker.StopwatchMilliseconds() - sentAt) / 1000.0f);
                   });
  NextSentHeartBeatTime = now + HeartBeartIntervalSeconds;
}

}  // namespace Kestrix::ClientSDK
