// The device link on a real pseudo-terminal with the real clock: waits cost
// no processor time and a device that goes away ends a wait at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/device/zel_com.h"
#include "tests/support/drivers/recording_ui.h"

namespace {

using Steady = std::chrono::steady_clock;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long MsSince(Steady::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
}

// The far end of a pseudo-terminal, answering "?" like the device.
class PtyDevice {
public:
    PtyDevice() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) m_path = ptsname(m_master);
    }
    ~PtyDevice() { HangUp(); }
    const std::string& Path() const { return m_path; }

    // Answers one "?" line, within `ms`.
    void AnswerProbe(int ms) {
        std::string got;
        const auto start = Steady::now();
        while (got.find('\r') == std::string::npos && MsSince(start) < ms) {
            pollfd pfd{m_master, POLLIN, 0};
            if (poll(&pfd, 1, 50) > 0) {
                char buf[64];
                const ssize_t n = read(m_master, buf, sizeof buf);
                if (n > 0) got.append(buf, static_cast<std::size_t>(n));
            }
        }
        if (got.find("?\r") != std::string::npos) Send("Ovra ZEL 1.3\r\n");
    }
    void Send(const std::string& bytes) {
        if (write(m_master, bytes.data(), bytes.size()) < 0) ADD_FAILURE() << "write to the line failed";
    }
    void HangUp() {
        if (m_master >= 0) close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    std::string m_path;
};

TEST(RealLineTest, FindsTheDeviceWaitsWithoutBurningTheProcessorAndNoticesItGoing) {
    PtyDevice device;
    ASSERT_FALSE(device.Path().empty());
    RecordingUi ui;
    CZelCom com;
    com.SetUserInterface(ui);
    com.SetOnlyPort(device.Path());

    std::thread answer([&device] { device.AnswerProbe(2000); });
    const bool found = com.Connect();
    answer.join();
    ASSERT_TRUE(found);
    EXPECT_TRUE(ui.Boxes().empty());

    // A second of silence in ReadBlock and half a second in a reply wait.
    const double cpuBefore = CpuSeconds();
    const auto start = Steady::now();
    char block[CCom::kBlockSize];
    EXPECT_EQ(com.ReadBlock(block), -1);
    EXPECT_EQ(com.Transact("", 5), "");
    const long elapsed = MsSince(start);
    EXPECT_GE(elapsed, 1000 + 500);
    EXPECT_LT(CpuSeconds() - cpuBefore, 0.3 * elapsed / 1000.0);

    // A reply line is taken as soon as it is there.
    device.Send("T OK\r\n");
    EXPECT_EQ(com.Transact("", 5), "T OK");

    // The device goes away in the middle of a long wait: the wait ends at once.
    std::thread unplug([&device] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        device.HangUp();
    });
    const auto waitStart = Steady::now();
    EXPECT_EQ(com.Transact("", 100), "");
    unplug.join();
    EXPECT_LT(MsSince(waitStart), 2000);
    EXPECT_FALSE(com.IsOpen());
}

} // namespace
