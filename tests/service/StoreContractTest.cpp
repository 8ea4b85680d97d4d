// What every store promises, held against both kinds: an SQLite file and a
// PostgreSQL database (of the throwaway cluster pg_virtualenv starts), each
// test on a database of its own.
#include "Store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <map>
#include <set>
#include <thread>

namespace {

const char* const kNoPostgres =
    "no PostgreSQL server: run scripts/deps.sh, and this test under pg_virtualenv (ctest does)";

// A connection to the cluster the environment names (PGHOST, PGUSER, ...).
struct Admin {
    explicit Admin(const std::string& database = {}, bool connect = true) {
        const char* keys[] = {"dbname", nullptr};
        const char* values[] = {database.empty() ? nullptr : database.c_str(), nullptr};
        pg = connect && std::getenv("PGHOST") ? PQconnectdbParams(keys, values, 0) : nullptr;
    }
    ~Admin() { PQfinish(pg); }
    bool ok() const { return pg && PQstatus(pg) == CONNECTION_OK; }
    std::string exec(const std::string& sql) {
        PGresult* r = PQexec(pg, sql.c_str());
        std::string out = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r)
                              ? PQgetvalue(r, 0, 0)
                              : std::string(PQresultErrorMessage(r));
        PQclear(r);
        return out;
    }
    PGconn* pg;
};

// A fresh database of one kind, gone with the object.
class Database {
public:
    explicit Database(const std::string& kind)
        : m_postgres(kind == "Postgres"), m_admin({}, m_postgres) {
        static std::atomic<int> made{0};
        if (!m_postgres) {
            url = m_dir.filePath("contract.sqlite").toStdString();
            return;
        }
        m_name = "contract_" + std::to_string(getpid()) + "_" + std::to_string(++made);
        if (!m_admin.ok())
            return;
        m_admin.exec("CREATE DATABASE " + m_name);
        url = "postgresql:///" + m_name;
    }
    ~Database() {
        if (!m_name.empty() && m_admin.ok())
            m_admin.exec("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    }
    // Runs `sql` on the database behind the store's back.
    void execute(const std::string& sql) {
        if (m_postgres) {
            Admin on(m_name);
            EXPECT_EQ(on.exec(sql), "");
            return;
        }
        sqlite3* db = nullptr;
        sqlite3_open(url.c_str(), &db);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    Admin& admin() { return m_admin; }
    const std::string& name() const { return m_name; }
    std::string url;

private:
    bool m_postgres;
    QTemporaryDir m_dir;
    Admin m_admin;
    std::string m_name;
};

const std::string kDay = "2027-01-15", kNow = "2027-01-15 08:00:00";

class StoreContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_FALSE(database.url.empty()) << kNoPostgres;
        store = openStore(database.url);
    }
    void signOn(const std::string& user, bool enrol = true) {
        store->signOn(user, {}, {}, kNow, enrol);
    }
    // Stores the texts as one submission of `user`.
    void add(const std::string& user, const std::vector<std::string>& texts) {
        signOn(user);
        std::vector<Store::Message> m;
        for (const std::string& t : texts)
            m.push_back({"+447700900", t});
        ASSERT_EQ(store->submit(user, m, kDay, kNow, 100000).kind, Store::Outcome::Accepted);
    }
    // The messages' ids by text: a fresh database numbers them from 1.
    std::map<std::string, long long> ids() {
        std::map<std::string, long long> out;
        long long id = 0;
        store->list("", [&](const Store::Row& r) { out[r.text] = ++id; });
        return out;
    }
    std::string claim(const std::string& node, long long now, int perUser = 100, int limit = 100) {
        std::string out;
        for (const auto& w : store->claim(node, perUser, limit, now, now + 60))
            out += (out.empty() ? "" : " ") + w.text;
        return out;
    }
    std::vector<long long> queue(const std::string& node, const std::string& line,
                                 const std::vector<std::string>& texts) {
        const auto id = ids();
        std::vector<Store::Handover> handovers;
        for (const std::string& t : texts)
            handovers.push_back({id.at(t), line, id.at(t) * 10, "[" + t + "]"});
        return store->recordQueued(node, handovers);
    }
    std::vector<long long> idsOf(const std::vector<std::string>& texts) {
        const auto id = ids();
        std::vector<long long> out;
        for (const std::string& t : texts)
            out.push_back(id.at(t));
        return out;
    }
    // text: state line entry done reason, of every message
    std::map<std::string, std::string> states() {
        std::map<std::string, std::string> out;
        store->list("", [&](const Store::Row& r) {
            out[r.text] = r.state + " " + r.line + " " + std::to_string(r.entryId) + " " + r.done +
                          " " + r.reason;
        });
        return out;
    }
    std::string queuedOn(const std::string& node, const std::string& line) {
        std::string out;
        for (const auto& q : store->queuedOn(node, line))
            out += q.text + ":" + q.entry + (q.appended ? " appended" : "") + " failures " +
                   std::to_string(q.failures) + " moves " + std::to_string(q.moves) + "; ";
        return out;
    }

    Database database{GetParam()};
    std::unique_ptr<Store> store;
};

TEST_P(StoreContract, UsersSignOnWaitAreApprovedAndRemoved) {
    EXPECT_EQ(store->signOn("b'\"", "+44b", "b@x", "2027-01-01 09:00:00", false).mobile, "+44b");
    const auto a = store->signOn("a", {}, {}, "2027-01-01 10:00:00", true);
    EXPECT_EQ(a.mobile + "|" + a.email + "|" + std::to_string(a.enrolled), "||1");
    // Values not given are kept; enrolment is the administrator's.
    const auto b = store->signOn("b'\"", {}, "b2@x", "2027-01-02 10:00:00", true);
    EXPECT_EQ(b.mobile + "|" + b.email + "|" + std::to_string(b.enrolled), "+44b|b2@x|0");
    EXPECT_EQ(store->submit("b'\"", {{"+4477", "x"}}, kDay, kNow, 5).kind,
              Store::Outcome::UnknownUser);
    EXPECT_TRUE(store->knows("b'\""));
    EXPECT_FALSE(store->knows("c"));
    EXPECT_TRUE(store->approve("b'\""));
    EXPECT_FALSE(store->approve("c"));
    EXPECT_EQ(store->submit("a", {{"+4477", "x"}, {"+4478", "y"}}, kDay, kNow, 5).kind,
              Store::Outcome::Accepted);
    std::string accounts;
    store->accounts(kDay, [&](const Store::Account& x) {
        accounts += x.userId + " " + x.mobile + " " + x.email + " " + std::to_string(x.enrolled) +
                    " " + std::to_string(x.sentToday) + "\n";
    });
    EXPECT_EQ(accounts, "b'\" +44b b2@x 1 0\na   1 2\n");
    EXPECT_TRUE(store->remove("a"));
    EXPECT_FALSE(store->remove("a"));
    EXPECT_FALSE(store->knows("a"));
    int kept = 0;
    store->list("a", [&](const Store::Row&) { ++kept; });
    EXPECT_EQ(kept, 2);
}

// Allowance 5 a day: each submission is stored whole or not at all, and a
// token's repeat gets the first verdict until the token is forgotten.
TEST_P(StoreContract, SubmissionsAreWholeCountedAndAnsweredOncePerToken) {
    signOn("u");
    signOn("w", false);
    struct Step {
        std::string user;
        int count;
        std::string token, keepFrom, day;
        Store::Outcome::Kind kind;
        int remaining;
    } const steps[] = {
        {"w", 1, "", "", kDay, Store::Outcome::UnknownUser, 0},
        {"nobody", 1, "", "", kDay, Store::Outcome::UnknownUser, 0},
        {"u", 3, "t1", "", kDay, Store::Outcome::Accepted, 2},
        {"u", 3, "", "", kDay, Store::Outcome::OverAllowance, 2},
        {"u", 3, "t1", "", kDay, Store::Outcome::Repeated, 2},
        {"u", 2, "t2", "", kDay, Store::Outcome::Accepted, 0},
        {"u", 1, "t2", "", kDay, Store::Outcome::Repeated, 0},
        {"u", 1, "t3", "", kDay, Store::Outcome::OverAllowance, 0},
        {"u", 1, "t1", "2027-01-16 00:00:00", "2027-01-16", Store::Outcome::Accepted, 4},
        {"u", 1, "t3", "", "2027-01-16", Store::Outcome::Accepted, 3},
    };
    std::vector<std::string> expected;
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++step);
        std::vector<Store::Message> messages;
        for (int i = 0; i < s.count; ++i)
            messages.push_back({"+44770090" + std::to_string(i), std::to_string(step)});
        const auto o =
            store->submit(s.user, messages, s.day, s.day + " 08:00:00", 5, s.token, s.keepFrom);
        EXPECT_EQ(o.kind, s.kind);
        EXPECT_EQ(o.remaining, s.remaining);
        for (int i = 0; s.kind == Store::Outcome::Accepted && i < s.count; ++i)
            expected.push_back(s.day + " 08:00:00 +44770090" + std::to_string(i) + " " +
                               std::to_string(step));
    }
    std::vector<std::string> stored;
    store->list("u", [&](const Store::Row& r) {
        stored.push_back(r.received + " " + r.number + " " + r.text);
    });
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(store->remaining("u", kDay, 5), 0);
    EXPECT_EQ(store->remaining("u", "2027-01-16", 5), 3);
}

// Submissions at once never pass the allowance together; one token sent
// several times at once is accepted once, the others get its verdict.
TEST_P(StoreContract, SubmissionsAtOnceNeverPassTheAllowance) {
    constexpr int kThreads = 8;
    signOn("u");
    signOn("v");
    const auto race = [&](const std::string& user, bool sameToken) {
        std::latch start(kThreads);
        std::vector<Store::Outcome> outcomes(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                const std::string token = sameToken ? "same" : "t" + std::to_string(i);
                start.arrive_and_wait();
                outcomes[size_t(i)] = store->submit(
                    user, {{"+4477", "a"}, {"+4477", "b"}, {"+4477", "c"}}, kDay, kNow, 10, token);
            });
        for (auto& t : threads)
            t.join();
        std::map<std::string, int> counts;
        for (const auto& o : outcomes)
            ++counts[std::to_string(o.kind) + " " + std::to_string(o.remaining)];
        return counts;
    };
    using K = Store::Outcome;
    EXPECT_EQ(race("u", false),
              (std::map<std::string, int>{{std::to_string(K::OverAllowance) + " 1", 5},
                                          {std::to_string(K::Accepted) + " 1", 1},
                                          {std::to_string(K::Accepted) + " 4", 1},
                                          {std::to_string(K::Accepted) + " 7", 1}}));
    EXPECT_EQ(race("v", true),
              (std::map<std::string, int>{{std::to_string(K::Accepted) + " 7", 1},
                                          {std::to_string(K::Repeated) + " 7", kThreads - 1}}));
    std::map<std::string, int> stored;
    store->list("", [&](const Store::Row& r) { ++stored[r.userId]; });
    EXPECT_EQ(stored, (std::map<std::string, int>{{"u", 9}, {"v", 3}}));
}

// Whatever a user types comes back byte for byte.
TEST_P(StoreContract, HostileTextsComeBackAsTheyWent) {
    const std::string user = "u'\"\t\\ 1";
    const std::vector<std::string> texts = {
        "a\tb\x1b[2J\x7f", "it's \"quoted\" \\ and \\\\", "Accepted::[12]#x",
        "\r\n[9] forged",  "caf\u00e9 \u00a3 \u20ac",     "'); DROP TABLE messages; -- $1 ?1 %s",
    };
    add(user, texts);
    std::vector<std::string> listed, latest;
    store->list(user, [&](const Store::Row& r) { listed.push_back(r.userId + "|" + r.text); });
    store->latest(user, 2, [&](const Store::Row& r) { latest.push_back(r.text); });
    std::vector<std::string> expected;
    for (const std::string& t : texts)
        expected.push_back(user + "|" + t);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(latest, (std::vector<std::string>{texts[5], texts[4]}));
}

// Each user's oldest first, then each user's second, arrival deciding
// within a round; at most perUser of one user and limit in all.
TEST_P(StoreContract, ClaimsAreFairBetweenUsers) {
    add("a", {"a1", "a2", "a3", "a4", "a5"});
    add("b", {"b1"});
    add("c", {"c1", "c2"});
    const struct {
        int perUser, limit;
        std::string claimed;
    } cases[] = {
        {100, 100, "a1 b1 c1 a2 c2 a3 a4 a5"},
        {2, 100, "a1 b1 c1 a2 c2"},
        {100, 4, "a1 b1 c1 a2"},
    };
    for (const auto& c : cases) // the node's own claims are claimed again
        EXPECT_EQ(claim("n1", 100, c.perUser, c.limit), c.claimed);
}

// A lease holds the messages from other nodes while it lasts; recording
// them queued is fenced on the claim.
TEST_P(StoreContract, LeasesHoldUntilTheyRunOutAndFenceTheRecord) {
    add("a", {"m1", "m2"});
    EXPECT_EQ(claim("n1", 100), "m1 m2");
    EXPECT_EQ(claim("n2", 159), "");
    EXPECT_EQ(claim("n1", 159), "m1 m2"); // until 219
    EXPECT_EQ(claim("n2", 219), "m1 m2");
    // n1's lease ran out: its record of m1 is refused, n2's taken.
    EXPECT_EQ(queue("n1", "L1", {"m1"}), std::vector<long long>{});
    EXPECT_EQ(queue("n2", "L1", {"m2", "m1"}), idsOf({"m2", "m1"}));
    store->recordAppended(idsOf({"m1"}));
    store->recordFailedRun(idsOf({"m1", "m2"}));
    EXPECT_EQ(queuedOn("n2", "L1"),
              "m1:[m1] appended failures 1 moves 0; m2:[m2] failures 1 moves 0; ");
    // A move to another of n2's lines starts afresh and is counted; the
    // same line again is no move. Another node's queued message is not its.
    EXPECT_EQ(queue("n2", "L2", {"m1"}), idsOf({"m1"}));
    EXPECT_EQ(queue("n2", "L2", {"m1"}), idsOf({"m1"}));
    EXPECT_EQ(queue("n1", "L1", {"m2"}), std::vector<long long>{});
    EXPECT_EQ(queuedOn("n2", "L2"), "m1:[m1] failures 0 moves 1; ");
    EXPECT_EQ(queuedOn("n2", "L1"), "m2:[m2] failures 1 moves 0; ");
    EXPECT_EQ(queuedOn("n1", "L1"), "");
    EXPECT_EQ(claim("n1", 1000), "");
}

// Nodes claiming over and over at once never get the same message.
TEST_P(StoreContract, NodesClaimingAtOnceNeverShareAMessage) {
    constexpr int kNodes = 4, kUsers = 4, kEach = 60;
    for (int user = 0; user < kUsers; ++user) {
        std::vector<std::string> texts;
        for (int i = 0; i < kEach; ++i)
            texts.push_back(std::to_string(user) + "-" + std::to_string(i));
        add("u" + std::to_string(user), texts);
    }
    std::latch start(kNodes);
    std::vector<long long> claimed[kNodes];
    const auto node = [&](int n) {
        const std::string name = "n" + std::to_string(n);
        start.arrive_and_wait();
        for (;;) {
            const auto got = store->claim(name, 1, 3, 100, 160);
            if (got.empty())
                return;
            std::vector<Store::Handover> handovers;
            for (const auto& w : got) {
                claimed[n].push_back(w.id);
                handovers.push_back({w.id, "L", w.id, "e"});
            }
            store->recordQueued(name, handovers);
        }
    };
    std::vector<std::thread> others;
    for (int n = 1; n < kNodes; ++n)
        others.emplace_back(node, n);
    node(0);
    for (auto& t : others)
        t.join();
    std::set<long long> all;
    size_t total = 0;
    for (const auto& ids : claimed) {
        all.insert(ids.begin(), ids.end());
        total += ids.size();
    }
    EXPECT_EQ(all.size(), size_t(kUsers * kEach));
    EXPECT_EQ(total, size_t(kUsers * kEach));
}

// Accepted stays accepted, failed stays failed; a run that ends counts a
// failure of what is still queued only.
TEST_P(StoreContract, WhatBecameOfEachMessage) {
    add("a", {"m1", "m2", "m3", "m4", "m5", "no\r\nway"});
    ASSERT_EQ(claim("n1", 100, 100, 4), "m1 m2 m3 m4");
    queue("n1", "L1", {"m1", "m2", "m3"});
    store->recordAccepted(idsOf({"m1", "m2"}), "2027-01-15 09:00:00");
    store->recordFailed(idsOf({"m1", "m3", "m4"}), "refused", "2027-01-15 09:01:00");
    store->recordAccepted(idsOf({"m3"}), "2027-01-15 09:02:00");
    store->recordFailedRun(idsOf({"m2"}));
    EXPECT_EQ(store->failStored([](const std::string& t) { return t.find('\n') == t.npos; },
                                "cannot be sent by SMS", "2027-01-15 09:03:00"),
              1);
    EXPECT_EQ(states(), (std::map<std::string, std::string>{
                            {"m1", "accepted L1 10 2027-01-15 09:00:00 "},
                            {"m2", "accepted L1 20 2027-01-15 09:00:00 "},
                            {"m3", "failed L1 30 2027-01-15 09:01:00 refused"},
                            {"m4", "failed  0 2027-01-15 09:01:00 refused"},
                            {"m5", "stored  0  "},
                            {"no\r\nway", "failed  0 2027-01-15 09:03:00 cannot be sent by SMS"}}));
    EXPECT_EQ(claim("n2", 100), "m5");
}

// Each node's lines, counts and heartbeat; a node forgotten leaves its
// queued messages unknown for good and its claims to the others.
TEST_P(StoreContract, NodesAreCountedAndForgotten) {
    add("a", {"m1", "m2", "m3", "m4", "m5", "m6"});
    ASSERT_EQ(claim("n1", 100, 100, 4), "m1 m2 m3 m4");
    queue("n1", "L1", {"m1", "m2"});
    queue("n1", "L2", {"m3"});
    ASSERT_EQ(claim("n2", 100), "m5 m6");
    queue("n2", "L1", {"m5"});
    store->recordAccepted(idsOf({"m1"}), "2027-01-15 10:00:00");
    store->recordAccepted(idsOf({"m3"}), "2027-01-14 10:00:00");
    const auto counts = [&](const std::string& node) {
        std::string out;
        for (const auto& [line, c] : store->lineCounts(node, "2027-01-15"))
            out += line + " " + std::to_string(c.queued) + " " + std::to_string(c.acceptedSince) +
                   "; ";
        return out;
    };
    EXPECT_EQ(counts("n1"), "L1 1 1; L2 0 0; ");
    EXPECT_EQ(counts("n2"), "L1 1 0; ");
    store->recordLine("n1", {"L1", "ready", "", "t1"});
    store->recordLine("n1", {"L1", "resting until 10:05", "port gone", "t2"});
    store->recordLine("n2", {"L1", "running", "", "t3"});
    const auto lines = [&](const std::string& node) {
        std::string out;
        store->lines(node, [&](const Store::LineRecord& l) {
            out += l.name + "|" + l.state + "|" + l.lastError + "|" + l.updated + "; ";
        });
        return out;
    };
    EXPECT_EQ(lines("n1"), "L1|resting until 10:05|port gone|t2; ");
    EXPECT_EQ(lines("n2"), "L1|running||t3; ");
    store->heartbeat("n1", "L1\nL2", 1000);
    store->heartbeat("n2", "L1", 1001);
    store->heartbeat("n1", "L1\nL2", 1002);
    const auto nodes = [&] {
        std::string out;
        store->nodes("2027-01-15", [&](const Store::NodeRecord& n) {
            out += n.name + "|" + n.lines + "|" + std::to_string(n.heartbeat) + "|" +
                   std::to_string(n.claimed) + " " + std::to_string(n.queued) + " " +
                   std::to_string(n.acceptedSince) + "; ";
        });
        return out;
    };
    EXPECT_EQ(nodes(), "n1|L1\nL2|1002|1 1 1; n2|L1|1001|1 1 0; ");

    EXPECT_EQ(store->forgetNode("n1", "unknown: check the line", "2027-01-15 11:00:00"), 1);
    store->recordAccepted(idsOf({"m2"}), "2027-01-15 11:01:00");
    EXPECT_EQ(states()["m2"], "unknown L1 20 2027-01-15 11:00:00 unknown: check the line");
    EXPECT_EQ(states()["m1"], "accepted L1 10 2027-01-15 10:00:00 ");
    EXPECT_EQ(nodes(), "n2|L1|1001|1 1 0; ");
    EXPECT_EQ(lines("n1"), "");
    EXPECT_EQ(claim("n2", 101), "m4 m6"); // n1's lease would have held m4 to 160

    // Queued before nodes were recorded: the node that serves now takes it.
    database.execute("UPDATE messages SET node = NULL WHERE text = 'm5'");
    store->adoptUnowned("n3");
    EXPECT_EQ(queuedOn("n3", "L1"), "m5:[m5] failures 0 moves 0; ");
}

// A database a newer program set up is left alone; a listing reads one
// beside the serving store.
TEST_P(StoreContract, ANewerSchemaIsRefused) {
    add("a", {"m1"});
    int listed = 0;
    openStore(database.url, true)->list("", [&](const Store::Row&) { ++listed; });
    EXPECT_EQ(listed, 1);
    store.reset();
    database.execute("UPDATE schema_version SET version = 3");
    try {
        openStore(database.url);
        ADD_FAILURE() << "opened";
    } catch (const Store::Error& e) {
        EXPECT_STREQ(e.what(), "database schema 3 is newer than this program's (2)");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreContract, ::testing::Values("Sqlite", "Postgres"),
                         [](const auto& kind) { return std::string(kind.param); });

// The URL never holds the password; an unreachable server is said at once.
TEST(PostgresStore, RefusesAPasswordInTheUrlAndSaysWhyItCannotConnect) {
    const std::pair<std::string, std::string> cases[] = {
        {"postgresql://u:secret@localhost/db",
         "the database URL holds a password, which anyone could read in the process list: put "
         "it in ~/.pgpass or PGPASSWORD instead"},
        {"postgres://u@localhost/db?password=secret",
         "the database URL holds a password, which anyone could read in the process list: put "
         "it in ~/.pgpass or PGPASSWORD instead"},
        {"postgresql://127.0.0.1:1/db", "cannot connect to the database: connection to server at "
                                        "\"127.0.0.1\", port 1 failed: Connection refused"},
    };
    for (const auto& [url, error] : cases) {
        try {
            openStore(url);
            ADD_FAILURE() << url;
        } catch (const Store::Error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, error.size()), error);
        }
    }
}

// A connection the server drops fails the call on it; the next reconnects.
TEST(PostgresStore, ADroppedConnectionFailsOneCallAndTheNextReconnects) {
    Database database("Postgres");
    ASSERT_FALSE(database.url.empty()) << kNoPostgres;
    auto store = openStore(database.url);
    store->signOn("u", {}, {}, kNow, true);
    const std::string pid = database.admin().exec(
        "SELECT pid FROM pg_stat_activity WHERE datname = '" + database.name() + "'");
    ASSERT_EQ(database.admin().exec("SELECT pg_terminate_backend(" + pid + ")"), "t");
    // Until the server process is gone.
    while (database.admin().exec("SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid) !=
           "0") {
    }
    EXPECT_THROW(store->knows("u"), Store::Error);
    EXPECT_TRUE(store->knows("u"));
}

} // namespace
