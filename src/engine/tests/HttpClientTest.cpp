/*
 * Runs the curl-based HTTP client against loopback servers and checks what reaches the server and
 * what comes back through the callbacks. A test registers its handlers, starts the server, sends
 * requests and then polls until the client is idle; only then are the recorded outcomes read. The
 * rule behind most tests is that a request completes once, whether it is answered, refused, timed
 * out or aborted. The last test holds the fake client to the same order of callbacks.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/CurlHttpClient.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/net/Gzip.h"
#include "HttpTestServer.h"

namespace engine::net {
namespace {

using test::LoopbackServer;
using test::RunUntilIdle;

std::string GzipWithZlib(const std::string& text) { return test::GzipWithZlib(text, Z_BEST_COMPRESSION); }

// What one request saw through its callbacks.
struct Outcome {
  // A count rather than a flag, so that a second completion would be noticed.
  int completions = 0;
  // Empty until the completion arrives, which is why tests assert the count before they
  // dereference it.
  std::optional<HttpResult> result;
  std::string streamed;
  // Stays at -1 if no length is announced, which differs from an announced length of 0.
  int64_t announcedLength = -1;
};

// The callbacks hold a reference to the outcome, so it has to stay at the same address until the
// request has completed. Chunks are appended because a body may arrive in several pieces.
HttpCallbacks Record(Outcome& o) {
  HttpCallbacks c;
  c.onData = [&o](std::string_view chunk) { o.streamed.append(chunk); };
  c.onContentLength = [&o](int64_t length) { o.announcedLength = length; };
  c.onComplete = [&o](const HttpResult& r) {
    ++o.completions;
    o.result = r;
  };
  return c;
}

HttpRequestInfo Get(std::string url, HttpHeaders headers = {}) {
  HttpRequestInfo r;
  r.method = HttpMethod::Get;
  r.url = std::move(url);
  r.headers = std::move(headers);
  return r;
}

TEST(HttpClientTest, PostDeliversTheAnswerWithItsBodyHeadersAndStreamedBytes) {
  LoopbackServer server;
  // The handler fills these on the server's thread; the test reads them after the answer has been
  // received.
  std::string seenBody, seenType, seenMethod, seenEncoding;
  server->Post("/login2", [&](const httplib::Request& req, httplib::Response& res) {
    seenBody = req.body;
    seenType = req.get_header_value("Content-Type");
    seenMethod = req.method;
    seenEncoding = req.get_header_value("Accept-Encoding");
    res.set_header("X-Answer", "yes");
    res.set_content("{\"error_code\":0}", "application/json");
  });
  server.Start();

  CurlHttpClient client;
  HttpRequestInfo post;
  post.method = HttpMethod::Post;
  post.url = server.Url("/login2");
  // The two escaped bytes are one UTF-8 character. Comparing the body on the server shows that it
  // travels byte for byte.
  post.body = "{\"s_t\":\"LoginRequest\",\"name\":\"\xC3\xA9\"}";
  post.contentType = "application/json";
  Outcome o;
  client.Send(post, Record(o));
  ASSERT_TRUE(RunUntilIdle(client));

  ASSERT_EQ(o.completions, 1);
  EXPECT_EQ(seenMethod, "POST");
  EXPECT_EQ(seenBody, post.body);
  EXPECT_EQ(seenType, "application/json");
  EXPECT_EQ(seenEncoding, "") << "nothing asks for a compressed answer unless the caller does";
  const HttpResult& r = *o.result;
  EXPECT_FALSE(r.isNetworkError);
  EXPECT_EQ(r.responseCode, 200);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.body, "{\"error_code\":0}");
  ASSERT_NE(r.FindHeader("x-answer"), nullptr) << "header names match without regard to case";
  EXPECT_EQ(*r.FindHeader("x-answer"), "yes");
  // The body is delivered twice, in chunks through onData and whole in the result, and both have
  // to agree with the announced length.
  EXPECT_EQ(o.streamed, r.body);
  EXPECT_EQ(o.announcedLength, static_cast<int64_t>(r.body.size()));
}

TEST(HttpClientTest, HeadersGoOutInTheirOrderAndAnEmptyValueIsStillSent) {
  // The raw bytes are needed here because cpp-httplib stores parsed headers in a sorted map, which
  // loses the order in which they were sent.
  test::RawCaptureServer server;
  CurlHttpClient client;
  HttpRequestInfo post;
  post.method = HttpMethod::Post;
  post.url = server.Url("/action");
  post.body = "{}";
  post.contentType = "application/json";
  // libcurl takes a header line with nothing after the colon as a request to drop that header, so
  // an empty value needs its own treatment to go out at all.
  post.headers = {{"s-sid", ""}, {"s-chn", "OrderPlayer"}, {"s-sig", "abc"}, {"Accept-Encoding", "gzip"}};
  Outcome o;
  client.Send(post, Record(o));
  ASSERT_TRUE(RunUntilIdle(client));
  ASSERT_EQ(o.completions, 1);
  EXPECT_EQ(o.result->responseCode, 200);

  std::string raw = server.Captured();
  // The leading line break makes the search match at the start of a header line only. This one
  // stops at the colon so that what follows can be checked separately.
  size_t sid = raw.find("\r\ns-sid:");
  size_t chn = raw.find("\r\ns-chn: OrderPlayer\r\n");
  size_t sig = raw.find("\r\ns-sig: abc\r\n");
  size_t enc = raw.find("\r\nAccept-Encoding: gzip\r\n");
  ASSERT_NE(sid, std::string::npos) << raw;
  ASSERT_NE(chn, std::string::npos) << raw;
  ASSERT_NE(sig, std::string::npos) << raw;
  ASSERT_NE(enc, std::string::npos) << raw;
  EXPECT_LT(sid, chn);
  EXPECT_LT(chn, sig);
  EXPECT_LT(sig, enc);
  // Ten characters are the line break, "s-sid:" and the next line break (2 + 6 + 2), so not even a
  // space may follow the colon.
  EXPECT_EQ(raw.substr(sid, 10), "\r\ns-sid:\r\n") << "an empty value is sent as an empty header";
  EXPECT_EQ(raw.find("Expect:"), std::string::npos);
  // The blank line followed by exactly the two body bytes shows that nothing is added at the end.
  EXPECT_TRUE(raw.ends_with("\r\n\r\n{}"));
}

TEST(HttpClientTest, StatusOtherThan200IsNoNetworkError) {
  LoopbackServer server;
  server->Get("/status/204", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  server->Get("/status/500", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("down", "text/plain");
  });
  server->Get("/status/302", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/status/204");
  });
  // Atomic because the handler counts on a server thread while the test reads it here.
  std::atomic<int> redirectTargetHits = 0;
  server->Get("/target", [&](const httplib::Request&, httplib::Response& res) {
    ++redirectTargetHits;
    res.set_content("followed", "text/plain");
  });
  server->Get("/moved", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
  server.Start();

  struct Case {
    const char* path;
    long code;
    // In these rows the status line is reported as the error for the 500 only; 204 and 302 leave
    // it empty. None of them is a network error, because an HTTP answer did arrive.
    const char* error;
    const char* body;
  };
  const Case cases[] = {
      {"/status/204", 204, "", ""},
      {"/status/500", 500, "HTTP/1.1 500 Internal Server Error", "down"},
      {"/moved", 302, "", ""},
  };
  CurlHttpClient client;
  // Sized in full before sending, since the callbacks keep references to the elements and a
  // growing vector would move them.
  std::vector<Outcome> outcomes(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) client.Send(Get(server.Url(cases[i].path)), Record(outcomes[i]));
  ASSERT_TRUE(RunUntilIdle(client));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    ASSERT_EQ(outcomes[i].completions, 1);
    const HttpResult& r = *outcomes[i].result;
    EXPECT_FALSE(r.isNetworkError);
    EXPECT_EQ(r.responseCode, cases[i].code);
    EXPECT_EQ(r.error, cases[i].error);
    EXPECT_EQ(r.body, cases[i].body);
  }
  EXPECT_EQ(redirectTargetHits, 0) << "redirects are not followed";
}

TEST(HttpClientTest, GzipIsDecidedByTheExactHeaderValueAndTheBodyArrivesZipped) {
  const std::string text = std::string(3000, 'a') + "{\"session_id\":\"s\"}";
  // Declared before the server, so it outlives the server's thread, whose handlers read it by
  // reference.
  const std::string zipped = GzipWithZlib(text);
  LoopbackServer server;
  for (const char* value : {"gzip", "GZIP"}) {
    // The loop variable is captured by value, because the handler runs after the loop has ended.
    server->Get(std::string("/") + value, [&, value](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", value);
      res.set_content(zipped, "application/octet-stream");
    });
  }
  server.Start();

  CurlHttpClient client;
  Outcome lower, upper;
  client.Send(Get(server.Url("/gzip"), {{"Accept-Encoding", "gzip"}}), Record(lower));
  client.Send(Get(server.Url("/GZIP"), {{"Accept-Encoding", "gzip"}}), Record(upper));
  ASSERT_TRUE(RunUntilIdle(client));
  ASSERT_EQ(lower.completions, 1);
  ASSERT_EQ(upper.completions, 1);

  EXPECT_TRUE(lower.result->IsGzipEncoded());
  EXPECT_EQ(lower.result->body, zipped) << "curl must not unzip";
  EXPECT_EQ(GzipDecode(lower.result->body), text);
  // The test for gzip compares the header value exactly, so "GZIP" does not count although the
  // body is the same zipped data.
  EXPECT_FALSE(upper.result->IsGzipEncoded());
  EXPECT_EQ(upper.result->body, zipped);
}

TEST(HttpClientTest, GzipDecodeRefusesBrokenStreams) {
  const std::string text = "{\"error_code\":0,\"data\":{}}";
  const std::string zipped = GzipWithZlib(text);
  // A gzip stream may hold several members, so decoding has to go on after the first one ends and
  // join the results.
  EXPECT_EQ(GzipDecode(zipped + GzipWithZlib("!")), text + "!") << "members in a row";
  EXPECT_EQ(GzipDecode(""), "");

  std::string flipped = zipped;
  // The last eight bytes are the CRC and the length, four each, so the sixth from the end lies in
  // the CRC. The data still unpacks and only the checksum can reveal the damage.
  flipped[flipped.size() - 6] ^= 0x55;  // inside the CRC trailer
  // Four kinds of damage: a trailer cut short, a wrong checksum, text that is not gzip at all, and
  // a stream that stops after its two leading bytes.
  const std::string broken[] = {zipped.substr(0, zipped.size() - 3), flipped, text, "\x1f\x8b"};
  for (const auto& data : broken) EXPECT_THROW(GzipDecode(data), std::runtime_error);
}

TEST(HttpClientTest, ARefusedPortGivesAConnectionFailure) {
  test::RefusingPort port;
  CurlHttpClient client;
  Outcome o;
  client.Send(Get(port.Url()), Record(o));
  ASSERT_TRUE(RunUntilIdle(client));
  ASSERT_EQ(o.completions, 1);
  EXPECT_TRUE(o.result->isNetworkError);
  EXPECT_FALSE(o.result->aborted);
  // No HTTP answer was received, so there is no status and the code stays 0. The aborted flag is
  // what tells this failure from a cancelled request.
  EXPECT_EQ(o.result->responseCode, 0);
  EXPECT_NE(o.result->error, "");
}

// A handler that holds its answer until the test lets it go.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  // The predicate covers an Open that came before the wait as well as spurious wake-ups. After ten
  // seconds the handler goes on anyway, so a test that fails early does not leave the server's
  // thread stuck.
  void Wait() {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    cv.notify_all();
  }
};

TEST(HttpClientTest, ASlowServerEndsThroughTheFailurePathByTimeOutOrAbort) {
  // Declared before the server so that it is destroyed after it; the server's destructor joins the
  // thread that may still be waiting here.
  Gate gate;
  LoopbackServer server;
  server->Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.Wait();
    res.set_content("late", "text/plain");
  });
  server.Start();

  CurlHttpClient client;
  HttpRequestInfo timed = Get(server.Url("/slow"));
  // One second is well below the gate's ten, so the time-out comes first.
  timed.timeoutSeconds = 1;
  Outcome byTimeout, byAbort;
  client.Send(timed, Record(byTimeout));
  HttpRequestId aborted = client.Send(Get(server.Url("/slow")), Record(byAbort));
  // One Poll gets both requests going without finishing them, so the abort below hits a running
  // transfer.
  client.Poll();
  ASSERT_TRUE(client.Progress(aborted).has_value());
  EXPECT_FALSE(client.Progress(aborted)->isDone);
  EXPECT_TRUE(client.Abort(aborted));
  EXPECT_FALSE(client.Abort(aborted)) << "an aborted request is no longer running";
  EXPECT_EQ(byAbort.completions, 0) << "the completion waits for the next Poll";

  ASSERT_TRUE(RunUntilIdle(client));
  // Opened once both requests have ended, so that stopping the server does not have to wait for
  // the gate's limit.
  gate.Open();
  ASSERT_EQ(byTimeout.completions, 1);
  EXPECT_TRUE(byTimeout.result->isNetworkError);
  EXPECT_FALSE(byTimeout.result->aborted);
  EXPECT_NE(byTimeout.result->error.find("timed out"), std::string::npos) << byTimeout.result->error;
  ASSERT_EQ(byAbort.completions, 1);
  EXPECT_TRUE(byAbort.result->isNetworkError);
  EXPECT_TRUE(byAbort.result->aborted);
  EXPECT_EQ(byAbort.result->error, "Request aborted");
  // After completion the id is no longer known, so there is no progress to report.
  EXPECT_FALSE(client.Progress(aborted).has_value());
}

TEST(HttpClientTest, RefusedRequestsStillCompleteOnceAndNeverReachTheServer) {
  std::atomic<int> hits = 0;
  LoopbackServer server;
  server->Get("/", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("x", "text/plain");
  });
  server.Start();

  struct Case {
    const char* name;
    HttpRequestInfo request;
  };
  // A line break would start a second header, a NUL would end a C string early, and a colon would
  // move the border between name and value. The explicit length of 3 keeps the NUL inside the
  // value. The last two rows use schemes other than HTTP.
  const Case cases[] = {
      {"line break in a value", Get(server.Url("/"), {{"s-sid", "abc\r\nX-Injected: 1"}})},
      {"NUL in a value", Get(server.Url("/"), {{"s-sid", std::string("a\0b", 3)}})},
      {"colon in a name", Get(server.Url("/"), {{"s-sid: x", "1"}})},
      {"empty name", Get(server.Url("/"), {{"", "1"}})},
      {"file scheme", Get("file:///etc/hostname")},
      {"no scheme handler", Get("gopher://127.0.0.1/")},
  };
  CurlHttpClient client;
  std::vector<Outcome> outcomes(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) client.Send(cases[i].request, Record(outcomes[i]));
  // Refused requests are still pending after Send, so their completions come from polling like
  // those of other requests, not from inside Send.
  EXPECT_EQ(client.PendingCount(), std::size(cases));
  ASSERT_TRUE(RunUntilIdle(client));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(outcomes[i].completions, 1);
    EXPECT_TRUE(outcomes[i].result->isNetworkError);
    EXPECT_NE(outcomes[i].result->error, "");
    EXPECT_EQ(outcomes[i].result->body, "");
  }
  // The header rows point at a running server that would answer them, so zero hits shows that they
  // were stopped in the client.
  EXPECT_EQ(hits, 0);
}

TEST(HttpClientTest, TlsPeersAreVerified) {
  test::SelfSignedCertificate certificate;
  std::atomic<int> hits = 0;
  // The wrapper holds a plain server pointer, so a TLS server can take the default one's place.
  LoopbackServer server(std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key));
  server->Get("/", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("secret", "text/plain");
  });
  server.Start();

  CurlHttpClient client;
  Outcome o;
  client.Send(Get(server.Url("/", "https")), Record(o));
  ASSERT_TRUE(RunUntilIdle(client));
  ASSERT_EQ(o.completions, 1);
  EXPECT_TRUE(o.result->isNetworkError) << "a self-signed peer is not trusted";
  EXPECT_NE(o.result->error.find("certificate"), std::string::npos) << o.result->error;
  EXPECT_EQ(o.result->body, "");
  // Verification fails during the handshake, before the request is sent, so the handler does not
  // run.
  EXPECT_EQ(hits, 0);
}

TEST(HttpClientTest, EveryRequestCompletesExactlyOnceWhateverItsEnd) {
  Gate gate;
  LoopbackServer server;
  server->Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  server->Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server->Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.Wait();
    res.set_content("late", "text/plain");
  });
  server.Start();
  test::RefusingPort refused;

  CurlHttpClient client;
  std::map<HttpRequestId, int> completions;
  std::vector<HttpRequestId> toAbort;
  int sent = 0;
  auto send = [&](HttpRequestInfo request) {
    HttpCallbacks c;
    // The callback needs the id that Send has yet to return. The shared value is filled in right
    // after Send, which works because completions wait for Poll; one made inside Send would be
    // counted under 0.
    auto id = std::make_shared<HttpRequestId>(0);
    c.onComplete = [&completions, id](const HttpResult&) { ++completions[*id]; };
    *id = client.Send(std::move(request), std::move(c));
    ++sent;
    return *id;
  };
  for (int round = 0; round < 4; ++round) {
    send(Get(server.Url("/ok")));
    send(Get(server.Url("/fail")));
    send(Get(refused.Url()));
    // The line break in the value gets this one refused by the client, which adds that ending to
    // the mix.
    send(Get(server.Url("/ok"), {{"bad", "\n"}}));
    toAbort.push_back(send(Get(server.Url("/slow"))));
  }
  // A completion that starts another request: it too completes once.
  HttpCallbacks chained;
  chained.onComplete = [&](const HttpResult&) {
    // This request is sent outside the helper and counts under key 0. The request it starts goes
    // through the helper and raises sent while the client is being polled.
    ++completions[0];
    send(Get(server.Url("/ok")));
  };
  client.Send(Get(server.Url("/ok")), chained);
  client.Poll();
  for (HttpRequestId id : toAbort) client.Abort(id);

  ASSERT_TRUE(RunUntilIdle(client));
  gate.Open();
  // A few more polls after the gate has opened give a late second completion the chance to show
  // up.
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(completions[0], 1);
  // Key 0 is removed because sent does not include that request. What remains is 4 rounds of 5
  // plus the chained one: 21 ids, each counted once.
  completions.erase(0);
  EXPECT_EQ(static_cast<int>(completions.size()), sent);
  for (const auto& [id, count] : completions) EXPECT_EQ(count, 1) << "request " << id;
}

TEST(HttpClientTest, TheFakeCompletesOnceInTheRealClientsOrder) {
  FakeHttpClient fake;
  std::vector<std::string> events;
  HttpCallbacks c;
  c.onContentLength = [&](int64_t n) { events.push_back("length " + std::to_string(n)); };
  c.onData = [&](std::string_view chunk) { events.push_back("data " + std::string(chunk)); };
  c.onComplete = [&](const HttpResult& r) { events.push_back("done " + std::to_string(r.responseCode)); };

  // Both requests share the same callbacks, so their events land in one list and the order between
  // them can be seen too.
  HttpRequestId first = fake.Send(Get("http://game/login2"), c);
  HttpRequestId second = fake.Send(Get("http://game/action"), c);
  EXPECT_EQ(fake.sent().size(), 2u);
  EXPECT_EQ(fake.last().request.url, "http://game/action");
  // The answer is only queued here. A second one for the same request is turned down even though
  // the first has not been delivered yet.
  EXPECT_TRUE(fake.RespondStatus(first, 200, "abc"));
  EXPECT_FALSE(fake.RespondStatus(first, 500, "")) << "one answer per request";
  EXPECT_TRUE(fake.Abort(second));
  EXPECT_TRUE(events.empty()) << "answers wait for Poll";
  fake.Poll();
  fake.Poll();
  // An answer gives its length, then its data, then the completion. The aborted request gives only
  // a completion, with code 0.
  EXPECT_EQ(events, (std::vector<std::string>{"length 3", "data abc", "done 200", "done 0"}));
  EXPECT_EQ(fake.completions(), 2);
  EXPECT_EQ(fake.PendingCount(), 0u);
  EXPECT_FALSE(fake.Abort(second));
}

}  // namespace
}  // namespace engine::net
