// The server against clients that mean it harm, on loopback: bodies that
// inflate, bodies without end, connections that trickle, unsigned floods and
// trap storms. Each is refused with a clear HTTP answer while a player's login
// still answers at once.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "ServerTestSupport.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/errors/SessionServiceExceptionCode.h"
#include "foundation/login/Cheat.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "server/RequestAuth.h"

using namespace Kestrix::BaseGame;
using namespace server_test;
using Clock = std::chrono::steady_clock;

namespace {

// A raw connection, for what no well-behaved client sends.
class RawConnection {
 public:
  // The 5 s limits on receiving and sending keep a test from hanging on a server that never
  // answers. A failed connection is not reported here; callers read the connected flag.
  explicit RawConnection(int port) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  // The object owns its descriptor and closes it here, so it must not be copied, or the same
  // number would be closed twice. The tests keep groups of connections behind unique_ptr for that
  // reason.
  ~RawConnection() { close(fd); }
  bool Send(const std::string& data) {
    size_t sent = 0;
    // send may take only part of the data, so the rest is offered again until all is gone. A
    // closed peer or the 5 s limit ends it with false.
    while (sent < data.size()) {
      // MSG_NOSIGNAL turns writing to a connection the server has closed into an error return;
      // otherwise SIGPIPE would by default end the whole test process.
      ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // What arrives until the server closes (or 5 s pass).
  std::string ReadAll() {
    std::string text;
    char buffer[4096];
    // The read ends at 0 when the server closes and at -1 on a timeout or reset. The 5 s limit
    // starts anew with each recv, and what arrived before the end is kept.
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
  }
  int fd = -1;
  bool connected = false;
};

// With no line end in the answer, find gives npos and the whole text comes back, so an empty
// answer stays empty.
std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// Peak resident memory of this process (which runs the server) from now on.
class PeakMemory {
 public:
  PeakMemory() {
    // Resets the peak to what is resident now; without it, samples stand in.
    std::ofstream("/proc/self/clear_refs") << "5";
    // Growth is counted from this value, so whatever the test allocated before creating the object
    // is left out.
    base = Read("VmRSS:");
    sampler = std::thread([this] {
      while (!stop) {
        sampled = std::max(sampled.load(), Read("VmRSS:"));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~PeakMemory() { Stop(); }
  // Growth over the start, in MB.
  long GrowthMb() {
    // The sampler is joined first, so the sampled peak can no longer change while it is read.
    Stop();
    long peak = std::max(sampled.load(), Read("VmHWM:"));
    // The kernel gives these values in kB: a base of 51200 and a peak of 153600 make a growth of
    // 100.
    return (peak - base) / 1024;
  }

 private:
  void Stop() {
    stop = true;
    // Runs from GrowthMb and again from the destructor. The joinable check makes the second call
    // harmless, as joining a finished std::thread object twice throws.
    if (sampler.joinable()) sampler.join();
  }
  static long Read(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
  }
  long base = 0;
  std::atomic<long> sampled{0};
  std::atomic<bool> stop{false};
  std::thread sampler;
};

// A gzip stream of text followed by zeros zero bytes, made a megabyte at a time.
std::string Gzip(const std::string& text, size_t zeros = 0) {
  // A window value of 16 + 15 asks zlib for a gzip header and trailer around a 32 KB window, which
  // is what Content-Encoding gzip needs.
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
  const std::string block(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  auto feed = [&](const char* data, size_t size, bool last) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    // A full output buffer may mean that more is waiting inside zlib, so deflate is called until
    // it leaves room in the buffer and has taken all the input.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0 || z.avail_in > 0);
  };
  // Z_FINISH must come with the last piece only. With no zeros to follow, the text is that last
  // piece; otherwise the loop below marks it when nothing is left.
  feed(text.data(), text.size(), zeros == 0);
  for (size_t left = zeros; left > 0;) {
    size_t n = std::min(left, block.size());
    left -= n;
    feed(block.data(), n, left == 0);
  }
  deflateEnd(&z);
  return out;
}

// A login's round trip while the server is under whatever the test does.
double LoginSeconds(int port, const std::string& device) {
  WireClient client(port);
  auto start = Clock::now();
  Login login = client.LoginAs(device);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // A failed login is recorded here and the time is still returned, so a quick refusal cannot pass
  // for a quick login.
  EXPECT_NE(login.login, nullptr) << device << " code " << login.code;
  return seconds;
}

// A server with one player logged in on a kept-open connection.
struct ServerHostilePlayerTest : testing::Test {
  void SetUp() override {
    login = client.LoginAs("lone-device");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use login and
    // sid without checking them.
    ASSERT_NE(login.login, nullptr);
    sid = *login.login->SessionId;
  }
  // Members are built in the order they are declared: the server must exist before the client asks
  // for its port, and it outlives the client on the way down.
  ServerFixture f;
  WireClient client{f.server->Port()};
  Login login;
  std::string sid;
};

}  // namespace

TEST_F(ServerHostilePlayerTest, BodiesAreBoundedAfterDecoding) {
  // 400 MB of zeros in 400 KB: the server must stop inflating at its 8 MB.
  const std::string bomb = Gzip("", 400u << 20);
  // The body sent is itself far below the 8 MB bound, so a refusal can only come from its inflated
  // size.
  ASSERT_LT(bomb.size(), 1u << 20);

  {
    // Created after the compressed body was built, so the memory for that is not counted as
    // growth.
    PeakMemory memory;
    httplib::Headers headers = client.BatchHeaders(bomb, sid, "OrderPlayer");
    headers.emplace("Content-Encoding", "gzip");
    auto result = client.http.Post("/action", headers, bomb, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
    EXPECT_LT(memory.GrowthMb(), 120);
  }
  {
    // 100 MB in chunks: no declared length to refuse up front.
    PeakMemory memory;
    RawConnection raw(f.server->Port());
    ASSERT_TRUE(raw.connected);
    raw.Send("POST /action HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\ns-sid: " + sid +
             "\r\ns-chn: OrderPlayer\r\ns-sig: 0\r\n\r\n");
    // The chunk size is hexadecimal: 10000 is 65536 bytes, so the full 100 MB would take 1600
    // chunks.
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    size_t sent = 0;
    while (sent < (100u << 20) && raw.Send(chunk)) sent += 0x10000;
    EXPECT_LT(sent, 100u << 20) << "the server read the whole body";
    std::string answer = raw.ReadAll();
    // The answer may be missing: when a server closes with unread data waiting, TCP can reset the
    // connection and drop what was already sent. An answer that does arrive must be the 413.
    if (!answer.empty()) {
      EXPECT_EQ(StatusLine(answer), "HTTP/1.1 413 Payload Too Large");
    }
    EXPECT_LT(memory.GrowthMb(), 120);
  }
  // A declared length past the bound is refused before its first byte.
  RawConnection declared(f.server->Port());
  // 9000000 is past 8 MB (8388608). No body byte follows, so a server that waited for the body
  // could not answer with the 413.
  declared.Send("POST /login2 HTTP/1.1\r\nHost: x\r\nContent-Length: 9000000\r\n\r\n");
  EXPECT_EQ(StatusLine(declared.ReadAll()), "HTTP/1.1 413 Payload Too Large");

  // The server still serves, and a small gzip body is read as its text.
  const std::string body = client.BatchBody(sid, {{Earn(2), f.now, 1}});
  // The headers are made from the plain text although the zipped bytes are sent. Code 0 below
  // therefore needs the server to check the batch against the decoded body.
  httplib::Headers headers = client.BatchHeaders(body, sid, "OrderPlayer");
  headers.emplace("Content-Encoding", "gzip");
  const std::string zipped = Gzip(body);
  auto result = client.http.Post("/action", headers, zipped, "application/json");
  ASSERT_TRUE(result);
  auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0}));
}

TEST(ServerHostileTest, SlowConnectionsTimeOutWhileLoginsAnswer) {
  ServerFixture f([](LnF::Server::ServerOptions& o) { o.requestReadSeconds = 1; });
  const int port = f.server->Port();
  // More trickling connections than httplib has workers of its own.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 24; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(slow.back()->connected);
  }
  // The trickling thread walks the vector of connections while the test goes on, so the vector
  // must stay unchanged until that thread is joined.
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    const std::string head = "POST /login2 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    // Forty rounds of 150 ms last about 6 s and send 40 of the 48 bytes in head, so the blank line
    // that ends the headers never comes. Sends to connections already closed just fail and are
    // ignored.
    for (size_t i = 0; trickling && i < 40; ++i) {
      for (auto& c : slow) c->Send(std::string(1, i < head.size() ? head[i] : 'a'));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(LoginSeconds(port, "patient-device"), 1.0);
  // Each trickler gets its answer once its request is a second old.
  auto start = Clock::now();
  EXPECT_EQ(StatusLine(slow.front()->ReadAll()), "HTTP/1.1 408 Request Timeout");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
  // The flag is cleared before the join, so the thread stops after its current round instead of
  // running out all forty.
  trickling = false;
  trickle.join();
  EXPECT_LT(LoginSeconds(port, "patient-device"), 1.0);
}

TEST(ServerHostileTest, ConnectionsPastTheCapAreTurnedAway) {
  ServerFixture f([](LnF::Server::ServerOptions& o) {
    o.maxConnections = 8;
    // Shorter than the 5 s receive limit of RawConnection, so the server's own close can end the
    // read of an idle connection below.
    o.keepAliveSeconds = 2;
  });
  const int port = f.server->Port();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<RawConnection>(port));
  // Gives the server time to take in the eight connections, so that the next one is the ninth.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RawConnection extra(port);
  ASSERT_TRUE(extra.connected);
  EXPECT_EQ(StatusLine(extra.ReadAll()), "HTTP/1.1 503 Service Unavailable");
  // Idle ones are let go after the keep-alive time, and the server serves again.
  EXPECT_EQ(held.front()->ReadAll(), "");
  // Closes the remaining connections on this side too; the pause after it lets the server free
  // their places before the login needs one.
  held.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LT(LoginSeconds(port, "after-the-crowd"), 1.0);
}

TEST(ServerHostileTest, UnsignedLargeBodiesDoNotHoldUpLogins) {
  ServerFixture f;
  const int port = f.server->Port();
  WireClient first(port);
  Login login = first.LoginAs("flooded-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;
  // A real batch's shape, 7 MB long, with no valid signature.
  std::string big = first.BatchBody(sid, {{Earn(1), f.now, 1}});
  // The text goes in before the closing brace, so the body stays valid JSON with one more member.
  // At 7 MB it is under the 8 MB bound and so is not refused for its size.
  big.insert(big.size() - 1, ",\"padding\":\"" + std::string(7u << 20, 'p') + "\"");
  std::atomic<bool> flooding{true};
  std::atomic<int> refused{0};
  std::vector<std::thread> flood;
  for (int i = 0; i < 8; ++i)
    flood.emplace_back([&] {
      WireClient client(port);
      for (int n = 0; flooding && n < 20; ++n) {
        auto result = client.Post("/action", big, {{"s-sid", sid}, {"s-chn", "OrderPlayer"}, {"s-sig", "0"}});
        // A post that got no answer at all is neither counted nor treated as a failure; only
        // answers carrying 0x1008 raise the count.
        if (!result) continue;
        auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
        if (reply && reply->ErrorCode == 0x1008) ++refused;
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double worst = 0;
  // Each login uses a new device and the slowest one is kept, so a single delayed login is enough
  // to fail the test.
  for (int i = 0; i < 3; ++i) worst = std::max(worst, LoginSeconds(port, "bystander-" + std::to_string(i)));
  flooding = false;
  for (auto& t : flood) t.join();
  EXPECT_LT(worst, 1.0);
  // Shows that the flood really reached the server and was refused; without it, fast logins would
  // prove nothing.
  EXPECT_GT(refused.load(), 0);
}

TEST(ServerHostileTest, TrapsAreBoundedInSizeRateAndWhatIsKept) {
  ServerFixture f([](LnF::Server::ServerOptions& o) {
    // At half a trap per second, another place opens only after 2 s, so nine quick posts have just
    // the burst of six to use.
    o.trapsPerSecond = 0.5;
    o.trapBurst = 6;
    o.trapFileBytes = 150;
    o.trapWindow = 3;
    o.maxTrapBytes = 1024;
  });
  WireClient client(f.server->Port());
  // Each trap with a one-digit number is 46 bytes, or 47 with its line end. Three make 141 and fit
  // in the 150 byte bound, while a fourth would make 188, so six traps fill two files of three.
  auto trap = [](int i) { return R"({"type":"exception","data":{"n":)" + std::to_string(i) + R"(,"text":"x"}})"; };
  auto post = [&](const std::string& body) {
    auto result = client.Post("/pendrix/v1", body, {});
    return result ? result->status : -1;
  };
  // Over the 1024 byte bound. It must not use up a place in the burst either, since the six posts
  // that follow are all expected to pass.
  EXPECT_EQ(post(R"({"type":"exception","data":{"text":")" + std::string(2000, 'x') + "\"}}"), 413);
  std::vector<int> statuses;
  for (int i = 0; i < 9; ++i) statuses.push_back(post(trap(i)));
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 200, 200, 429, 429, 429}));
  // Six traps were accepted, 0 to 5, and the window holds three, so the last three remain. The
  // refused ones must not appear.
  EXPECT_EQ(f.server->Service().Traps(), (std::vector<std::string>{trap(3), trap(4), trap(5)}));
  // The file stays near its bound; the older traps rolled over once.
  const auto file = f.dataDir / "traps.jsonl";
  const auto rolled = f.dataDir / "traps.1.jsonl";
  ASSERT_TRUE(std::filesystem::exists(rolled));
  EXPECT_LE(std::filesystem::file_size(file), 150u);
  EXPECT_LE(std::filesystem::file_size(rolled), 150u);
  // The rolled file holds the older traps, so reading it first gives them back in the order they
  // were posted, with none lost or doubled.
  EXPECT_EQ(ReadText(rolled) + ReadText(file), [&] {
    std::string all;
    for (int i = 0; i < 6; ++i) all += trap(i) + "\n";
    return all;
  }());
}

TEST_F(ServerHostilePlayerTest, TextAfterTheBodyIsAProtocolError) {
  const std::string batch = client.BatchBody(sid, {{Earn(1), f.now, 1}});
  const int64_t coins = f.StoredWallet(*login.login->ProfileId)->coins;
  for (const std::string& body : {batch + "x", batch + "{}", batch + "]"}) {
    // The headers are made from the body with its extra text, so the signature matches and the
    // trailing text is the only thing left to refuse.
    auto result = client.Post("/action", body, client.BatchHeaders(body, sid, "OrderPlayer"));
    ASSERT_TRUE(result) << body;
    EXPECT_EQ(result->status, 200) << body;
    auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
    ASSERT_NE(reply, nullptr) << body;
    EXPECT_EQ(reply->ErrorCode, 0x1005) << body;
  }
  // The batch in front of the extra text was valid by itself; an unchanged balance shows that it
  // was not run before the rest was noticed.
  EXPECT_EQ(f.StoredWallet(*login.login->ProfileId)->coins, coins);

  // A login request likewise.
  LoginRequest request;
  request.ClientVersion = "1.0.0 (1)";
  Nullable<std::string> text;
  SerializableDataLibrary::Instance()->SerializeToJsonStringAuto(&request, text);
  const std::string body = *text + " {}";
  // Token and headers fit the body as sent, so here too the extra text is what gets the login
  // refused.
  auto result = client.Post("/login2", body,
                            client.LoginHeaders(body, LnF::Server::RequestAuth::MakeLoginToken(
                                                          6, "lone-device", Settings()->DeviceIdKey())));
  ASSERT_TRUE(result);
  auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->ErrorCode, static_cast<int32_t>(SessionServiceExceptionCode::LoginActionInvalid));
}

TEST_F(ServerHostilePlayerTest, CheatIsRefusedUnlessStartedForDevelopment) {
  auto cheat = std::make_shared<Cheat>();
  cheat->command = std::string("IapCheat");
  cheat->args = std::vector<Nullable<std::string>>{"0|1000000"};
  auto reply = client.Send(*login.login->SessionId, {{cheat, f.now, 1}});
  ASSERT_NE(reply, nullptr);
  // The batch itself is answered normally; the refusal is the code of its single item.
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0x1006}));
}

TEST(ServerHostileTest, ASecondServerOnTheSameFolderOrPortRefusesToStart) {
  ServerFixture f;
  try {
    LnF::Server::GameServer second(f.Options());
    ADD_FAILURE() << "a second server took the data folder";
  } catch (const std::runtime_error& e) {
    // Checks the message as well, so that a failure to start for some other reason does not count
    // as the folder being taken.
    EXPECT_NE(std::string(e.what()).find("another lnf-server uses the data folder"), std::string::npos) << e.what();
  }
  ServerFixture other;
  auto options = other.Options();
  // A fresh folder leaves the port as the only thing in conflict, so the constructor must succeed
  // and only Start may throw.
  options.dataDir = NewDataDir();
  options.port = f.server->Port();
  {
    LnF::Server::GameServer second(options);
    EXPECT_THROW(second.Start(), std::runtime_error);
  }
  // The inner block has ended by now, so the second server is gone before its folder is removed.
  // With an error code passed in, a failed removal does not throw and so cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(options.dataDir, ec);
  // The first one still answers its players.
  WireClient client(f.server->Port());
  EXPECT_NE(client.LoginAs("first-server-device").login, nullptr);
}
