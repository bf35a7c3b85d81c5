// ovractl checks what it writes: against a simulated device that loses or
// doubles bytes of its answers, or does not keep what it confirmed.
#include <algorithm>
#include <string>
#include <vector>

#include "core/device/item_index.h"
#include "tests/support/fixtures/cli_fixture.h"

namespace {

// The byte position of slot `k`'s value (plus `offset`) in a dump of `table`.
long ValuePosition(const std::vector<std::string>& table, int k, long offset = 0) {
    // Each slot before k takes 5 bytes of tag, its value and 2 bytes of line end, so for values
    // "ab" and "" in slots 0 and 1, k = 2 gives 9 + 7 = 16, and 21 before the offset.
    long at = 0;
    for (int i = 0; i < k; ++i) at += 5 + static_cast<long>(table[static_cast<std::size_t>(i)].size()) + 2;
    return at + 5 + offset;
}

// The fault hits the answer to the occurrence-th rdsetup the device receives, counted from 1, at
// that byte of the answer.
SimByteFault Fault(SimByteFault::Kind kind, int occurrence, long position) {
    SimByteFault f;
    f.kind = kind;
    f.command = "rdsetup";
    f.occurrence = occurrence;
    f.position = position;
    return f;
}

// Only exact matches count, as each equal line adds 1 to n through the bool.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
}

// The stderr text expected when no two reads agree and the command therefore writes nothing; three
// tests compare against it whole.
std::string InconsistentText() {
    return "Ovraから読み出した設定が読み出すたびに異なったため、設定を書き込みませんでした。\n"
           "Ovraとの接続を確認して、もう一度やり直してください。\n";
}

class CliVerifyTest : public CliTest {
protected:
    // Each call rewrites the same ring.txt, so a later call replaces the file an earlier one made;
    // the count is appended after the J conversion.
    std::string RingFile(const char* rings) {
        const std::string path = m_work.File("ring.txt");
        WriteFileBytes(path, J("[その他の設定]\r\n着信ベル回数=") + rings + "\r\n");
        return path;
    }
};

// The factory table with something in every unnamed slot (the factory's
// 53..63 are empty).
std::vector<std::string> FilledTable() {
    // Filled slots let a test see whether a write carried the device's own unnamed values over or
    // replaced them with damaged ones.
    std::vector<std::string> table = SimFactoryTable();
    for (int k = 53; k < kItemCount; ++k) table[static_cast<std::size_t>(k)] = "dev" + std::to_string(k);
    return table;
}

TEST_F(CliVerifyTest, ADamagedReadBeforeAWriteNeverReachesTheDevice) {
    const std::vector<std::string> factory = FilledTable();
    // The offsets put each fault inside a value rather than on a tag or line end, so the damage
    // changes a value and leaves the table's shape intact.
    const long in50 = ValuePosition(factory, 50, 1), in54 = ValuePosition(factory, 54, 0),
               in63 = ValuePosition(factory, 63, 2);
    struct Case {
        const char* what;
        std::vector<SimByteFault> faults;
        bool check;
        int exitCode;
        int readsBefore;
        // With a clean third read after one damaged read, reads 2 and 3 agree and the write goes
        // ahead; with reads 1 and 2 damaged differently, no two of the three agree and the command
        // fails.
        bool slotsKept; // the device's unnamed slots as they were
    } cases[] = {
        {"doubled in the first read", {Fault(SimByteFault::Double, 1, in50)}, true, 0, 3, true},
        {"lost in the second read", {Fault(SimByteFault::Drop, 2, in63)}, true, 0, 3, true},
        {"the first two damaged", {Fault(SimByteFault::Double, 1, in54), Fault(SimByteFault::Drop, 2, in50)}, true, 1,
         3, true},
        {"unchecked, the damage is written back", {Fault(SimByteFault::Double, 1, in50)}, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SimConfig config = FastDevice();
        config.byteFaults = c.faults;
        StartDevice(config);
        Device().SetTable(factory);
        std::vector<std::string> args = {"settings", "write", RingFile("4")};
        // --no-verify must come before the subcommand, so it is put at the front.
        if (!c.check) args.insert(args.begin(), "--no-verify");
        const CliResult r = Run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.err;
        std::vector<std::string> received = m_sim->Received();
        // Everything up to the first wrsetup, or the whole list when none was sent, counts as the
        // reads before the write.
        std::vector<std::string> before(received.begin(), std::find(received.begin(), received.end(), "wrsetup"));
        EXPECT_EQ(Count(before, "rdsetup"), c.readsBefore) << c.what;
        const std::vector<std::string> table = Device().Table();
        bool kept = true;
        // Slots the write carries over from what it read, including 38 and 53 onward; one damaged
        // value among them makes kept false.
        for (int k : {8, 17, 26, 35, 38, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63})
            kept = kept && table[static_cast<std::size_t>(k)] == factory[static_cast<std::size_t>(k)];
        EXPECT_EQ(kept, c.slotsKept) << c.what;
        if (c.exitCode == 0) {
            EXPECT_EQ(table[15], "4") << c.what;
        } else {
            // A refused write must leave slot 15 at its factory value and send no wrsetup at all.
            EXPECT_EQ(r.err, InconsistentText()) << c.what;
            EXPECT_FALSE(DeviceReceived("wrsetup")) << c.what;
            EXPECT_EQ(table[15], factory[15]) << c.what;
        }
        m_sim.reset();
    }
}

// What settings dump prints is a table two reads agreed on: a byte doubled
// in one read never shows as a value; when no two agree nothing is printed.
TEST_F(CliVerifyTest, ADumpPrintsOnlyATableTwoReadsAgreedOn) {
    const std::vector<std::string> factory = FilledTable();
    const long in15 = ValuePosition(factory, 15, 0), in20 = ValuePosition(factory, 20, 1);
    // The cases follow the same scheme as the write test, with the dump's output checked instead
    // of the device's table.
    const struct {
        const char* what;
        std::vector<SimByteFault> faults;
        bool check;
        int exitCode;
        int reads;
        // For the unchecked case the doubled first byte is printed as read, so a value "2" would
        // show as "22".
        std::string ring; // what the dump shows for slot 15 ("" when nothing is printed)
    } cases[] = {
        {"doubled in the first read", {Fault(SimByteFault::Double, 1, in15)}, true, 0, 3, factory[15]},
        {"the first two damaged", {Fault(SimByteFault::Double, 1, in15), Fault(SimByteFault::Drop, 2, in20)}, true, 1,
         3, ""},
        {"--no-verify: one read, as it came", {Fault(SimByteFault::Double, 1, in15)}, false, 0, 1,
         factory[15].substr(0, 1) + factory[15]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimConfig config = FastDevice();
        config.byteFaults = c.faults;
        StartDevice(config);
        Device().SetTable(factory);
        std::vector<std::string> args = {"settings", "dump"};
        if (!c.check) args.insert(args.begin(), "--no-verify");
        const CliResult r = Run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // A checked dump needs a third read once one of the first two is damaged; unchecked it
        // reads once.
        EXPECT_EQ(Count(m_sim->Received(), "rdsetup"), c.reads);
        if (c.ring.empty()) {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "Ovraから読み出した設定が読み出すたびに異なったため、使いませんでした。\n"
                             "Ovraとの接続を確認して、もう一度やり直してください。\n");
        } else {
            EXPECT_NE(r.out.find("[15]=" + c.ring + "\n"), std::string::npos) << r.out;
        }
        m_sim.reset();
    }
}

TEST_F(CliVerifyTest, AValueTheDeviceDidNotTakeIsNamedAndTheBackupPutsTheOldTableBack) {
    SimConfig config = FastDevice();
    // The device answers every write but keeps its old value in this slot, so only the read-back
    // can catch the mismatch.
    config.keepSlot = kItemRingCount;
    StartDevice(config);
    ASSERT_EQ(Device().Table()[15], "2");
    const CliResult r = Run({"settings", "write", RingFile("5")});
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_GE(lines.size(), 3u) << r.err;
    EXPECT_EQ(lines[0], "Ovraに書き込んだ設定を読み返したところ、次の項目が送った値と異なっています。");
    // The line names the slot, its section and key, and both values, so the user can see which
    // item was refused.
    EXPECT_EQ(lines[1], "[15] その他の設定/着信ベル回数: sent 5, device holds 2");
    EXPECT_EQ(lines[2].rfind("書き込む前の設定はバックアップ " + m_sim->StateHome() + "/ZEL/backups/OV2024-001234_", 0),
              0u)
        << lines[2];
    // The device took the other named items (their defaults): the backup
    // taken before the write gives the old table back, and that is checked too.
    EXPECT_NE(Device().Table()[kItemSmtpServer], SimFactoryTable()[kItemSmtpServer]);
    // --yes answers the restore's question, so the command runs without input.
    const CliResult back = Run({"--yes", "settings", "restore"});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(Device().Table(), SimFactoryTable());

    // --no-verify does not look.
    const CliResult unchecked = Run({"--no-verify", "settings", "write", RingFile("5")});
    EXPECT_EQ(unchecked.exitCode, 0) << unchecked.err;
    // Without the check the refused value goes unnoticed and the command still exits 0.
    EXPECT_EQ(Device().Table()[15], "2");
}

TEST_F(CliVerifyTest, RestoreWritesNothingWhenTheReadsDisagree) {
    StartDevice();
    Device().SetTable(FilledTable());
    ASSERT_EQ(Run({"settings", "write", RingFile("6")}).exitCode, 0);
    const std::vector<std::string> table = Device().Table();
    // The fault positions come from the table as the write left it, so they fall inside the values
    // of slots 55 and 38 in the restore's reads.
    Device().ChangeConfig([&](SimConfig& c) {
        // The answers from now on: the 3rd and 4th dumps of this device.
        c.byteFaults = {Fault(SimByteFault::Double, 4, ValuePosition(table, 55, 0)),
                        Fault(SimByteFault::Drop, 5, ValuePosition(table, 38, 3))};
    });
    m_sim->Device().ClearReceived();
    const CliResult r = Run({"--yes", "settings", "restore"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, InconsistentText());
    EXPECT_FALSE(DeviceReceived("wrsetup"));
    // Slot 15 still holding the written 6 shows that the restore changed nothing.
    EXPECT_EQ(Device().Table()[15], "6");
}

TEST_F(CliVerifyTest, SerialNumberAndClockAreReadBack) {
    SimConfig config = FastDevice();
    config.keepSlot = kItemSerialNumber;
    config.clockOffsetS = 3600;
    // The device drops clock sets and keeps its clock 3600 s off, so the read-back after clock set
    // sees that gap.
    config.ignoreClockSet = true;
    StartDevice(config);

    const CliResult serial = Run({"serial", "set", "SN-77"});
    EXPECT_EQ(serial.exitCode, 1);
    // The message quotes the sent serial and the value the device kept, slot 38 by number.
    EXPECT_EQ(serial.err, "製品連番[SN-77]を書き込みましたが、Ovraから読み返した値が違います。\n"
                          "[38]: 送った値 SN-77／Ovraの値 OV2024-001234\n");

    const CliResult clock = Run({"clock", "set"});
    EXPECT_EQ(clock.exitCode, 1);
    EXPECT_EQ(clock.err.rfind("時刻を設定しましたが、Ovraの時刻がPCの時刻と3600秒ずれています。\n時計の内容は ", 0), 0u)
        << clock.err;

    // Unchecked, both count as done.
    EXPECT_EQ(Run({"--no-verify", "serial", "set", "SN-77"}).exitCode, 0);
    const CliResult unchecked = Run({"--no-verify", "clock", "set"});
    EXPECT_EQ(unchecked.exitCode, 0);
    EXPECT_EQ(unchecked.err, "時刻校正をしました。\n");

    // A device that takes them passes the checks.
    Device().ChangeConfig([](SimConfig& c) {
        // A keepSlot of -1 turns the kept-slot fault off, so every slot takes what is sent.
        c.keepSlot = -1;
        c.ignoreClockSet = false;
    });
    EXPECT_EQ(Run({"serial", "set", "SN-77"}).exitCode, 0);
    EXPECT_EQ(Run({"clock", "set"}).exitCode, 0);
}

// The switches on ovra-sim's command line reach the device.
TEST(CliVerifyProcess, SimulatorFaultsFromTheCommandLine) {
    const std::vector<std::string> factory = SimFactoryTable();
    // The positions come from the unchanged factory table, because this device starts with it and
    // nothing sets it.
    SimProcess sim({"--restart-ms", "200", "--line-gap", "20", "--double-byte",
                    "rdsetup#1:" + std::to_string(ValuePosition(factory, 50, 1)), "--drop-byte",
                    "rdsetup#2:" + std::to_string(ValuePosition(factory, 51, 2))});
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    TempDir work;
    const std::string path = work.File("ring.txt");
    WriteFileBytes(path, J("[その他の設定]\r\n着信ベル回数=4\r\n"));
    CliRun run;
    run.args = {"settings", "write", path};
    run.workDir = work.Path();
    const CliResult r = RunOvractl(run);
    // Read 1 is damaged at slot 50 and read 2 at slot 51, so the clean third read matches neither
    // and the write is refused.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, InconsistentText());
    const std::vector<std::string> received = sim.Received();
    // Three reads with no wrsetup show that the refusal came before anything was written.
    EXPECT_EQ(Count(received, "rdsetup"), 3);
    EXPECT_EQ(Count(received, "wrsetup"), 0);
}

} // namespace
