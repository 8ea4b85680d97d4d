// The store's contract: users and submissions; the schema; PostgreSQL's own
// connections.
#include "StoreContract.h"

namespace {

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
