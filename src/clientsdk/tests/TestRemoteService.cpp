/*
 * Implements a service facade that owns a real runner and worker and writes down what they do to
 * it. A test calls Login, queues actions with callbacks from Record, moves time with Tick, and
 * then reads events, outcomes and Messages. AnswerText and OkAnswer build the JSON batch answers
 * for such tests.
 */
#include "TestRemoteService.h"

#include <algorithm>

#include "TestActions.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/base/ShareLog.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;

namespace SdkTest {

ScopedLogCapture::ScopedLogCapture() { ShareLog::Instance().Init(log); }
// Installs null rather than an earlier delegate, so captures should not be nested.
ScopedLogCapture::~ScopedLogCapture() { ShareLog::Instance().Init(nullptr); }

bool CapturedLog::Has(const std::string& line) const {
  // Compares whole lines including the level prefix: after Warn("late"), "W late" is found and
  // "late" is not.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TestRemoteService::TestRemoteService(bool fixedUpdateMode) {
  // The libraries are process-wide and outlive this object, so they are created only by the first
  // service.
  if (!SerializableDataLibrary::Instance()) SerializableDataLibrary::CreateInsance();
  if (!ActionLibrary::Instance()) ActionLibrary::CreateInsance(std::nullopt, {});
  runner = std::make_unique<RemoteServiceActionRunner>(*this, false);
  worker = std::make_unique<RemoteServiceActionWorker>(*this, fixedUpdateMode, clock);
  // Drops whatever the runner and worker reported through the facade while being built, so a test
  // starts with an empty record.
  events.clear();
  PreHandledSteps().clear();
  NestingWorker() = worker.get();
}

void TestRemoteService::SendMessageCommand(const std::string& message, const std::any& body) {
  events.push_back("message:" + message);
  messages.emplace_back(message, body);
}

void TestRemoteService::LogException(std::exception_ptr exception) {
  try {
    // Rethrowing is the way to reach the text inside an exception_ptr; anything not derived from
    // std::exception is kept as "?".
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    exceptions.push_back(e.what());
  } catch (...) {
    exceptions.push_back("?");
  }
}

void TestRemoteService::Login(const std::string& sessionId) {
  worker->Reset();
  // Set after the reset and before connecting, so the id is in place when the worker connects.
  data.SessionId = sessionId;
  worker->ConnectActionClients();
}

void TestRemoteService::Tick(int64_t milliseconds) {
  // The clock moves first, so the worker reads the new time during its update: from 5000,
  // Tick(100) updates it at 5100.
  clock->milliseconds += milliseconds;
  worker->FixedUpdate(milliseconds);
}

NetActionCallback TestRemoteService::Record(const std::string& name) {
  // The callback captures this, so the service must outlive every action it is given to.
  return [this, name](const NetActionCallbackContext& context) {
    events.push_back("callback:" + name);
    outcomes.push_back({name, context.ErrorCode(), context.DebugErrorMessage().value_or("(none)"),
                        context.ActionResult()});
  };
}

const Outcome* TestRemoteService::OutcomeOf(const std::string& name) const {
  for (const auto& outcome : outcomes)
    if (outcome.name == name) return &outcome;
  return nullptr;
}

std::vector<std::string> TestRemoteService::Messages() const {
  std::vector<std::string> out;
  for (const auto& [name, body] : messages) {
    std::string text;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing. A body of
    // any other type, even a char pointer, leaves the text empty, as in "name=".
    if (const int32_t* code = std::any_cast<int32_t>(&body))
      text = std::to_string(*code);
    else if (const std::string* s = std::any_cast<std::string>(&body))
      text = *s;
    out.push_back(name + "=" + text);
  }
  return out;
}

std::string AnswerText(const std::vector<Item>& items) {
  std::string text = R"({"error_code":0,"error_message":null,"data":{"responses":[)";
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (i) text += ",";
    // Message and result are pasted in unescaped, so the message must need no JSON escaping and
    // the result must already be JSON. An item with code 7 and message "no" starts with
    // {"error_code":7,"error_message":"no","result":null.
    text += R"({"error_code":)" + std::to_string(item.code) + R"(,"error_message":")" + item.message +
            R"(","result":)" + item.result + R"(,"hitchhiker":null,"notification_flags":)" +
            std::to_string(item.flags) + "}";
  }
  return text + "]}}";
}

// Default items have code 0 and a null result; a count of 0 gives an empty responses array.
std::string OkAnswer(size_t count) { return AnswerText(std::vector<Item>(count)); }

}  // namespace SdkTest
