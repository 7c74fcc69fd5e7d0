/*
 * Checks UsageBatchSender against a local HTTPS server that keeps the requests it gets and answers
 * from a script. SenderRig joins the two, and its send waits for the result, so a test pushes its
 * answers to the script before it sends. A request with no scripted answer is expected to be
 * accepted. The cases range from headers and status codes to redirects, transport failures and a
 * cancelled send.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QTcpServer>

#include "telemetry/usage_batch_sender.h"
#include "tests/support/local_https_server.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::LocalHttpsServer;

struct SenderRig {
    // With trusted false the server's certificate is left out of the sender's extra authorities,
    // so the TLS handshake fails. An origin that is not empty points the sender away from the
    // rig's own server.
    explicit SenderRig(bool trusted = true, QString origin = {})
    {
        EXPECT_TRUE(server.isListening());
        UsageBatchSender::Options options;
        options.endpoint = UsageBatchSender::eventsEndpoint(origin.isEmpty() ? server.origin() : origin);
        options.key = "phc_secret";
        options.agent = "quillet-linux/1.4.2";
        if (trusted)
            options.extraCas = {server.certificate()};
        // Short, because the case of a server that stays silent waits it out, and below the 10
        // seconds that send allows for a result.
        options.deadline = Duration::seconds(2);
        // A fixed clock: 1767256200 is 2026-01-01 08:30:00 UTC, the time the header test expects.
        options.unixNow = [] { return 1767256200.0; };
        sender = std::make_unique<UsageBatchSender>(std::move(options));
    }

    // Turns the callback into a return value by running the event loop until it fires. With no
    // answer in 10 seconds the result stays empty, which equals none of the expected results.
    std::optional<UsageSendResult> send(int attempt = 1)
    {
        std::optional<UsageSendResult> result;
        sender->send(R"({"batch":[]})", "0191e6a1-aaaa-7000-8000-000000000001", attempt,
            [&](UsageSendResult r) { result = r; });
        EXPECT_TRUE(quillet::testing::becomes([&] { return result.has_value(); }, 10000));
        return result;
    }

    LocalHttpsServer server;
    std::unique_ptr<UsageBatchSender> sender;
};

TEST(UsageBatchSender, PostsWithTheExactHeadersAndKeepsTheRequestIdAcrossAttempts)
{
    SenderRig rig;
    EXPECT_FALSE(rig.sender->hasNetworkAccess()); // nothing loaded before the first send
    EXPECT_EQ(rig.send(1), UsageSendResult::accepted());
    EXPECT_EQ(rig.send(2), UsageSendResult::accepted());
    ASSERT_EQ(rig.server.requests.size(), 2u);
    const auto& first = rig.server.requests[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/i/v1/analytics/events");
    EXPECT_EQ(first.body, R"({"batch":[]})");
    EXPECT_EQ(first.headers.value("authorization"), "Bearer phc_secret");
    EXPECT_EQ(first.headers.value("content-type"), "application/json");
    EXPECT_EQ(first.headers.value("user-agent"), "quillet-linux/1.4.2");
    EXPECT_EQ(first.headers.value("posthog-sdk-info"), "quillet-linux/1.4.2");
    EXPECT_EQ(first.headers.value("posthog-request-timestamp"), "2026-01-01T08:30:00.000Z");
    EXPECT_FALSE(first.headers.contains("cookie"));
    // Attempts count from 1: request 0 carries attempt 1 and request 1 carries attempt 2, both
    // under the same request id.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rig.server.requests[i].headers.value("posthog-request-id"), "0191e6a1-aaaa-7000-8000-000000000001");
        EXPECT_EQ(rig.server.requests[i].headers.value("posthog-attempt"), QByteArray::number(int(i) + 1));
    }
}

// Each row pairs one scripted answer with the result it must give. 404, 500 and 503 keep the batch
// for later, while 400, 413 and a 200 with an unreadable body refuse it. Two rows also check the
// reading of values: " 7 " must give 7 despite its spaces, and the id "ABC" must come back as
// "abc".
TEST(UsageBatchSender, ReadsTheStatusBeforeTheError)
{
    using Answer = LocalHttpsServer::Answer;
    struct Row {
        Answer answer;
        UsageSendResult result;
    } rows[] = {
        {Answer {404, {}, "", 0, false}, UsageSendResult::retryLater()},
        {Answer {503, {{"Retry-After", " 7 "}}, "", 0, false}, UsageSendResult::retryLater(7)},
        {Answer {500, {}, "oops", 0, false}, UsageSendResult::retryLater()},
        {Answer {400, {}, "", 0, false}, UsageSendResult::refused()},
        {Answer {413, {}, "", 0, false}, UsageSendResult::refused()},
        {Answer {200, {}, "<html>garbage", 0, false}, UsageSendResult::refused()},
        {Answer {200, {}, R"({"results":{"ABC":{"result":"retry"}}})", 0, false}, UsageSendResult::accepted({"abc"})},
        // Too much to be an answer: the batch stays for later.
        {Answer {200, {}, "", 2 << 20, false}, UsageSendResult::retryLater()},
    };
    SenderRig rig;
    for (const Row& row : rows) {
        rig.server.script.push_back(row.answer);
        EXPECT_EQ(rig.send(), row.result) << row.answer.status << " " << row.answer.body.toStdString();
    }
}

TEST(UsageBatchSender, NeverTakesTheKeyToAnotherHost)
{
    LocalHttpsServer other;
    SenderRig rig;
    // Another origin: "localhost" on another port.
    const QByteArray elsewhere = QStringLiteral("https://localhost:%1/i/v1/analytics/events").arg(other.port()).toUtf8();
    // A 307 keeps the method and the body, so following it would bring the whole request to the
    // other server.
    rig.server.script.push_back({307, {{"Location", elsewhere}}, "", 0, false});
    EXPECT_EQ(rig.send(), UsageSendResult::refused());
    EXPECT_TRUE(other.requests.empty());

    // The same origin is followed.
    const QByteArray here = (rig.server.origin() + "/i/v1/analytics/events").toUtf8();
    rig.server.script.push_back({307, {{"Location", here}}, "", 0, false});
    EXPECT_EQ(rig.send(), UsageSendResult::accepted());
    // Three in all: the one redirected elsewhere, the one redirected back here, and the one that
    // followed that redirect.
    EXPECT_EQ(rig.server.requests.size(), 3u);
}

TEST(UsageBatchSender, TransportFailuresAreRetriedLater)
{
    {
        SenderRig untrusted(false);
        EXPECT_EQ(untrusted.send(), UsageSendResult::retryLater());
    }
    {
        SenderRig silent;
        silent.server.script.push_back({200, {}, "", 0, true});
        EXPECT_EQ(silent.send(), UsageSendResult::retryLater()); // the deadline ends it
    }
    {
        // Port 0 lets the system pick a free port; once the server is closed, nothing listens on
        // that number and the connection is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        SenderRig refused(true, QStringLiteral("https://127.0.0.1:%1").arg(port));
        EXPECT_EQ(refused.send(), UsageSendResult::retryLater());
    }
}

TEST(UsageBatchSender, ACancelledSendNeverAnswers)
{
    SenderRig rig;
    // The last value, true, leaves the request without an answer, so it is still pending when
    // cancel comes.
    rig.server.script.push_back({200, {}, "", 0, true});
    bool answered = false;
    rig.sender->send("{}", "id", 1, [&](UsageSendResult) { answered = true; });
    // Waits until the server has the request, so that cancel meets a send under way and not one
    // that has yet to start.
    ASSERT_TRUE(quillet::testing::becomes([&] { return !rig.server.requests.empty(); }));
    rig.sender->cancel();
    EXPECT_FALSE(quillet::testing::becomes([&] { return answered; }, 500));
}

TEST(UsageBatchSender, TheEndpointNeedsAPlainHttpsOrigin)
{
    EXPECT_EQ(UsageBatchSender::eventsEndpoint("https://h.example:8443").toString(),
        "https://h.example:8443/i/v1/analytics/events");
    EXPECT_EQ(UsageBatchSender::eventsEndpoint("https://h.example/").toString(),
        "https://h.example/i/v1/analytics/events");
    // These fail for a missing host, a scheme other than https, a path, a query, user data or a
    // leading space. A lone slash at the end is accepted, as the case above shows.
    for (const char* bad : {"", "http://h.example", "https://h.example/x", "https://h.example?q=1", "https://",
             "https://u:p@h.example", " https://h.example", "ftp://h"})
        EXPECT_TRUE(UsageBatchSender::eventsEndpoint(bad).isEmpty()) << bad;
}

} // namespace
} // namespace quillet
