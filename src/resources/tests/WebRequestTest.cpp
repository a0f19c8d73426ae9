/*
 * Checks web requests from the response code to the extracted zip, with a fake HTTP client in
 * place of the network. FakeWeb installs that client for all WebRequests and answers them whenever
 * Poll runs, either from Fetch or once per frame of the routine runner. The tests judge responses,
 * parse status lines, feed a file handler by hand, read local paths and finally join fetching with
 * extraction. Each test that needs the client makes its own FakeWeb, whose destructor takes the
 * client out again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/FakeHttpClient.h"
#include "resources/web/DownloadHandlerBuffer.h"
#include "resources/web/DownloadHandlerFile.h"
#include "resources/web/WebRequest.h"
#include "resources/web/WebRequestHelper.h"
#include "resources/zip/ZipUpdateSourceHelper.h"
#include "ResourcesTestSupport.h"
#include "ZipTestSupport.h"

namespace fs = std::filesystem;
namespace RM = Vantorel::Kelt::ResourceManagement;

namespace {

struct FakeWeb {
  FakeWeb() {
    RM::WebRequest::SetHttpClient(fake);
    // A routine under RunToEnd would otherwise wait forever for an answer, as the fake replies
    // only when polled. The lambda holds this, so a FakeWeb must not be copied or moved.
    runner.eachFrame = [this] { fake->Poll(); };
  }
  // The client is set through a static function and would otherwise stay in place for the tests
  // that follow.
  ~FakeWeb() { RM::WebRequest::SetHttpClient(nullptr); }

  // Gives up after ten seconds and returns the request either way, so callers check isDone before
  // they trust the result.
  std::shared_ptr<RM::WebRequest> Fetch(const std::string& url) {
    auto request = RM::WebRequest::Get(url, std::make_unique<RM::DownloadHandlerBuffer>());
    request->SendWebRequest();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
      fake->Poll();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return request;
  }

  std::shared_ptr<engine::net::FakeHttpClient> fake = std::make_shared<engine::net::FakeHttpClient>();
  ResourcesTest::RoutineRunner runner;
};

}  // namespace

TEST(ResponseCheck, CodesAndNetworkErrors) {
  FakeWeb web;
  struct Case {
    const char* name;
    long code;
    bool networkError;
    bool passes;
  };
  // Only 200 and 0 pass, and 0 only without a network error. Other codes of the 2xx range, such as
  // 204 and 206, count as failures.
  for (const Case& c : std::vector<Case>{{"ok", 200, false, true},
                                         {"code 0", 0, false, true},
                                         {"no content", 204, false, false},
                                         {"partial", 206, false, false},
                                         {"not found", 404, false, false},
                                         {"no connection", 0, true, false}}) {
    SCOPED_TRACE(c.name);
    web.fake->SetResponder([&](const engine::net::HttpRequestInfo&) -> std::optional<engine::net::HttpResult> {
      engine::net::HttpResult result = engine::net::FakeHttpClient::Answer(c.code, "body");
      result.isNetworkError = c.networkError;
      if (c.networkError) result.error = "Couldn't connect";
      return result;
    });
    auto request = web.Fetch("https://content.test/Android.fl");
    ASSERT_TRUE(request->isDone());
    // A failure without an error handler must still be logged and must not reach the success
    // callback.
    for (bool withHandler : {true, false}) {
      engine::test::LogCapture log;
      int processed = 0, failed = 0;
      // Starts at -1 because 0 is a code that can really be reported, as in the "no connection"
      // case.
      int64_t reportedCode = -1;
      RM::WebRequestHelper::ProcessResponse(
          *request, [&](RM::WebRequest&) { ++processed; },
          withHandler ? RM::WebRequestErrorHandler([&](const std::string&, int64_t code) {
            ++failed;
            reportedCode = code;
          })
                      : nullptr);
      EXPECT_EQ(processed, c.passes ? 1 : 0);
      EXPECT_EQ(failed, !c.passes && withHandler ? 1 : 0);
      if (failed) EXPECT_EQ(reportedCode, c.code);
      EXPECT_EQ(log.Contains(engine::LogLevel::Error, "NetworkError  ResponseCode : " + std::to_string(c.code)),
                !c.passes);
    }
  }

  // A legacy request with an error and no status reports code 0. The error leads to the error
  // callback, so no success callback is given.
  RM::LegacyWebRequest legacy;
  legacy.error = "timed out";
  int64_t legacyCode = -1;
  RM::WebRequestHelper::ProcessResponse(legacy, nullptr, [&](const std::string&, int64_t code) { legacyCode = code; });
  EXPECT_EQ(legacyCode, 0);
  EXPECT_EQ(RM::WebRequestHelper::GetResponseCode(legacy), 0);
}

TEST(ResponseCheck, StatusLines) {
  engine::test::LogCapture log;
  EXPECT_EQ(RM::WebRequestHelper::ParseResponseCode("HTTP/1.1 206 Partial Content"), 206);
  // A status line needs a third part after the code. Without it the whole line is reported as
  // invalid, while a code that is not a number gets its own message; both give 0.
  EXPECT_EQ(RM::WebRequestHelper::ParseResponseCode("HTTP/1.1 200"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "invalid response status: HTTP/1.1 200"));
  EXPECT_EQ(RM::WebRequestHelper::ParseResponseCode("HTTP/1.1 2x0 OK"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "invalid response code: 2x0"));
}

TEST(DownloadHandlerFileTest, ProgressAndFile) {
  ResourcesTest::DataFolderFixture folders;
  // The test does not create the folders above the file; that is left to the handler.
  const std::string path = (folders.cache() / "dfTemp" / "new" / "file").string();
  RM::DownloadHandlerFile handler(path, 4096);
  EXPECT_FLOAT_EQ(handler.GetProgress(), 0.0f);
  // Null data and a length of zero are both refused, and neither moves the progress.
  EXPECT_FALSE(handler.ReceiveData(nullptr, 10));
  const uint8_t bytes[25] = {1, 2, 3};
  EXPECT_FALSE(handler.ReceiveData(bytes, 0));
  ASSERT_TRUE(handler.ReceiveData(bytes, 25));
  EXPECT_FLOAT_EQ(handler.GetProgress(), 1.0f);  // no length announced yet
  // With 25 bytes received, a length of 100 gives 25 / 100 = 0.25. The later length of 10 is less
  // than what has arrived, so ContentLength becomes 25 instead.
  handler.ReceiveContentLength(100);
  EXPECT_FLOAT_EQ(handler.GetProgress(), 0.25f);
  EXPECT_EQ(handler.ContentLength(), 100);
  handler.ReceiveContentLength(10);
  EXPECT_EQ(handler.ContentLength(), 25);
  handler.CompleteContent();
  EXPECT_EQ(folders.Read(path).size(), 25u);
  EXPECT_EQ(handler.LocalFilePath(), path);
}

TEST(LocalFetch, InsideTheReadOnlyFolderOnly) {
  ResourcesTest::DataFolderFixture folders;
  folders.Write(folders.readOnly() / "Android" / "Android.fl", "{}");
  // The file really exists, so a refusal below is due to where it lies and not to its absence.
  folders.Write(folders.root() / "secret", "no");
  FakeWeb web;
  auto found = web.Fetch((folders.readOnly() / "Android" / "Android.fl").string());
  EXPECT_FALSE(found->isNetworkError());
  // A local read has no HTTP status and leaves 0, which is why ProcessResponse has to accept 0 as
  // success.
  EXPECT_EQ(found->responseCode(), 0);
  EXPECT_EQ(static_cast<RM::DownloadHandlerBuffer*>(found->downloadHandler())->data(), "{}");
  for (const fs::path& refused : {folders.readOnly() / "Android" / "missing.zip",
                                  folders.readOnly() / "Android" / ".." / ".." / "secret", folders.root() / "secret"}) {
    auto request = web.Fetch(refused.string());
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError()) << refused;
    EXPECT_EQ(static_cast<RM::DownloadHandlerBuffer*>(request->downloadHandler())->data(), "");
  }
  // Plain paths are served without the HTTP client, including the refused ones.
  EXPECT_TRUE(web.fake->sent().empty());
}

TEST(FetchAndExtract, FailedFetchEndsWithoutExtracting) {
  ResourcesTest::DataFolderFixture folders;
  FakeWeb web;
  web.fake->SetResponder([](const engine::net::HttpRequestInfo&) {
    return std::optional(engine::net::FakeHttpClient::Answer(404, "missing"));
  });
  int extractReports = 0, downloadReports = 0, errors = 0;
  RM::ZipFetchResult result;
  ASSERT_TRUE(web.runner.RunToEnd(RM::ZipUpdateSourceHelper::DownloadAndExtractNoCache(
      "https://content.test/Android/1/Android.zip", folders.content().string(),
      [&](const std::string&, int64_t code) { errors += code == 404; },
      [&](RM::WebRequest&) { ++downloadReports; }, [&](RM::ZipExtractAsyncOperation&) { ++extractReports; },
      &result)));
  EXPECT_EQ(errors, 1);
  // The download callback reports the request even though it failed; the extract callback is not
  // reached and the target folder is not created.
  EXPECT_EQ(downloadReports, 1);
  EXPECT_EQ(extractReports, 0);
  EXPECT_FALSE(result.fetched);
  EXPECT_FALSE(fs::exists(folders.content()));
  const std::string& url = web.fake->last().request.url;
  // rfind with position 0 tests for a prefix. The value after tmp= is left open.
  EXPECT_EQ(url.rfind("https://content.test/Android/1/Android.zip?tmp=", 0), 0u) << url;

  // Fetched over HTTP into dfTemp/<guid>, then extracted.
  const fs::path zip = folders.root() / "good.zip";
  ResourcesTest::BuildZip(zip, {{"ui", "bundle"}});
  web.fake->SetResponder([&](const engine::net::HttpRequestInfo&) {
    return std::optional(engine::net::FakeHttpClient::Answer(200, folders.Read(zip)));
  });
  RM::ZipFetchResult fetched;
  // All three callbacks are null here, so the result struct is the only report of success.
  ASSERT_TRUE(web.runner.RunToEnd(RM::ZipUpdateSourceHelper::DownloadAndExtract(
      "https://content.test/ui.zip", folders.content().string(), nullptr, nullptr, nullptr, &fetched)));
  EXPECT_TRUE(fetched.succeeded());
  EXPECT_EQ(folders.Read(folders.content() / "ui"), "bundle");
  // One temporary file per fetch, failed ones included; the facade clears the folder.
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folders.cache() / "dfTemp")) names.push_back(item.path().filename());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0], names[1]);
  // Matches the text form of a version 4 UUID: 36 characters in groups of 8-4-4-4-12, which puts
  // the first dash at index 8 and the version digit at 8 + 1 + 4 + 1 = 14.
  for (const auto& name : names) {
    EXPECT_EQ(name.size(), 36u);
    EXPECT_EQ(name[8], '-');
    EXPECT_EQ(name[14], '4');
  }
}
