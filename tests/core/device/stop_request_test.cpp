// The user's stop request (ovractl's Ctrl-C, SIGTERM, SIGHUP): every wait of
// the device link ends within a fraction of a second, however long its own
// limit, and nothing more goes to the device.
#include <functional>
#include <vector>

#include "tests/core/device/device_test.h"

namespace {

using StopRequestTest = DeviceTest;
using Texts = std::vector<std::string>;

constexpr std::uint64_t kStopAt = 1500;

TEST_F(StopRequestTest, EveryWaitEndsSoonAfterTheStopRequest) {
    enum Device { Silent, Trickle, Lines }; // Trickle: a byte every 100 ms, no line end
    struct Case {
        const char* name;
        Device device;
        // Runs the wait; true when it gave what a failed wait gives.
        std::function<bool(CZelCom&)> run;
        std::uint64_t stopAt = kStopAt;
    } cases[] = {
        {"reply to erase (50 units)", Trickle, [](CZelCom& c) { return c.Transact("erase", 50).empty(); }},
        {"end of the bulk write (5000 units)", Silent, [](CZelCom& c) { return !c.ExpectReply("x", "OK", 5000); }},
        {"restart line among endless others", Lines,
         [](CZelCom& c) { return !c.WaitForLine(J("RING 待機中・・・"), 100, true); }},
        {"format among endless lines", Lines,
         [](CZelCom& c) { return c.FormatFaxData(true) == CommandOutcome::Stopped; }},
        {"bulk read", Lines, [](CZelCom& c) { return !c.ReadLines(); }},
        {"a raw line", Trickle,
         [](CZelCom& c) {
             char buffer[CCom::kLineBufferSize];
             int length = 0;
             return !c.ReadLineCrLf(buffer, length);
         }},
        {"discovery, the device silent", Silent,
         [](CZelCom& c) {
             c.SetOnlyPort("COM1");
             const bool found = c.Connect();
             c.SetOnlyPort("");
             return !found;
         },
         300}, // within its 5 units; "cannot connect" is not told
        {"a raw block", Trickle,
         [](CZelCom& c) {
             char block[CCom::kBlockSize];
             return c.ReadBlock(block) <= 16; // what came before the stop, then nothing
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t start = clock.Now();
        ui.stopRequested = [this, start, &c] { return clock.Now() >= start + c.stopAt; };
        for (std::uint64_t t = 100; c.device != Silent && t < 60000; t += 100)
            line.At(start + t, c.device == Trickle ? "z" : t % 300 == 0 ? "System check\r\n" : "");
        EXPECT_TRUE(c.run(com));
        EXPECT_GE(Since(start), c.stopAt);
        EXPECT_LE(Since(start), c.stopAt + CCom::kStopCheckMs);
        EXPECT_TRUE(ui.Boxes().empty()); // the stop is not told as a failure of the device
        // Nothing more goes to the device once stop is asked for.
        line.ClearWritten();
        EXPECT_FALSE(com.WriteString("write\r"));
        EXPECT_TRUE(line.Writes().empty());

        ui.stopRequested = nullptr;
        ui.events.clear();
        com.Close();
        ASSERT_TRUE(com.Open("COM1"));
        clock.Advance(60000);
        while (com.Purge()) {}
    }
}

} // namespace
