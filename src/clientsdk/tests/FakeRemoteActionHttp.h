/*
 * Stands in for the network in tests: Get and Post only record the request with its callback, and
 * the test later picks one by index and completes it through Answer. Nothing is called back until
 * then, so a test controls the order and timing of answers.
 */
#pragma once
// In-memory transport: keeps every request until the test answers it.
#include <stdexcept>
#include <string>
#include <vector>

#include "clientsdk/transport/IRemoteActionHttp.h"

namespace SdkTest {

class FakeRemoteActionHttp : public Kestrix::ClientSDK::IRemoteActionHttp {
 public:
  struct Request {
    std::string method;
    std::string url;
    std::string body;
    Kestrix::ClientSDK::RemoteServiceNetOptions options;
    Kestrix::ClientSDK::RemoteActionHttpCallback callback;
    bool answered = false;
  };

  void Get(const std::string& url, const Kestrix::ClientSDK::RemoteServiceNetOptions& options,
           Kestrix::ClientSDK::RemoteActionHttpCallback callback) override {
    requests.push_back({"GET", url, std::string(), options, std::move(callback)});
  }

  void Post(const std::string& url, const std::string& body, const Kestrix::ClientSDK::RemoteServiceNetOptions& options,
            Kestrix::ClientSDK::RemoteActionHttpCallback callback) override {
    // Thrown before anything is stored, so a refused Post leaves no request and its callback is
    // never run.
    if (!throwOnPost.empty()) throw std::runtime_error(throwOnPost);
    requests.push_back({"POST", url, body, options, std::move(callback)});
  }

  // Completes request i exactly as a transport would.
  void Answer(size_t i, int status, const Kestrix::BaseGame::Nullable<std::string>& error,
              const Kestrix::BaseGame::Nullable<std::string>& content) {
    Request& request = requests.at(i);
    if (request.answered) throw std::logic_error("request answered twice");
    // Set before the callback runs, so answering the same request from inside it throws as well.
    request.answered = true;
    request.callback(status, error, content);
  }
  // Status 0 without an error is the transport's success.
  void Answer(size_t i, const std::string& content) { Answer(i, 0, std::nullopt, content); }

  // In call order, Get and Post mixed. Entries are not removed when answered, so an index stays
  // valid.
  std::vector<Request> requests;
  // Non-empty: Post throws with this message.
  std::string throwOnPost;
};

}  // namespace SdkTest
