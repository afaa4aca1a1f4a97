#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace br {

/// The application services the game reaches: quitting, opening an outbound address, network
/// reachability, the device kind and its memory size.
///
/// Opening an address goes through the opener the backend installs (the desktop hands web
/// addresses to the system's opener); with none installed, as headless and in tests, addresses are
/// only recorded.
class AppServices {
  public:
    /// Receives an address that passed isOpenableAddress().
    using Opener = std::function<void(const std::string&)>;

    AppServices() = default;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    /// Asks the main loop to end the run after the current frame (counted and ignored while quits
    /// are refused).
    void quit() {
        if (m_refuseQuits)
            ++m_refusedQuits;
        else
            m_quitRequested = true;
    }
    /// True once quit() was called.
    bool quitRequested() const { return m_quitRequested; }
    /// A random-input run stands in for a player who keeps playing: the quits its taps ask for
    /// are counted, not carried out, so the run lasts its whole length.
    void refuseQuits(bool refuse) { m_refuseQuits = refuse; }
    int refusedQuits() const { return m_refusedQuits; }

    /// Records `url` and, when it is an openable address, hands it to the opener; any other address
    /// is refused with a logged warning.
    void openURL(std::string url);
    /// The last kOpenedURLHistory addresses passed to openURL, refused ones included, oldest
    /// first; each is kept to at most kMaxAddressLength bytes. Older ones are dropped, so a long
    /// run does not grow.
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    /// Addresses passed to openURL in the whole run, including those no longer kept.
    uint64_t openedURLCount() const { return m_openedURLCount; }
    /// How many recent addresses openedURLs() keeps.
    static constexpr size_t kOpenedURLHistory = 32;
    /// True for "http://", "https://" and store "market://" addresses with something after the
    /// scheme, made only of characters a URI may hold (no spaces, control or non-ASCII bytes,
    /// well-formed %-escapes), at most kMaxAddressLength bytes.
    static bool isOpenableAddress(std::string_view url);
    /// Longest address that openURL passes on, in bytes.
    static constexpr size_t kMaxAddressLength = 4096;

    /// Installs the backend's opener; an empty function leaves addresses recorded only.
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    bool hasOpener() const { return static_cast<bool>(m_opener); }

    /// Whether the device reports a network connection (true unless set otherwise).
    bool isNetworkReachable() const { return m_networkReachable; }
    void setNetworkReachable(bool reachable) { m_networkReachable = reachable; }

    /// Shakes the device for `milliseconds` where it can (a phone's vibration motor), through
    /// the backend's vibrator; without one only counted.
    void vibrate(int milliseconds);
    using Vibrator = std::function<void(int milliseconds)>;
    /// Installs the backend's vibrator; an empty function removes it.
    void setVibrator(Vibrator vibrator) { m_vibrator = std::move(vibrator); }
    /// Whether the device can vibrate (a backend installed a vibrator).
    bool canVibrate() const { return static_cast<bool>(m_vibrator); }
    /// Vibrations asked for so far, and the length of the last one (tests, diagnostics).
    int vibrations() const { return m_vibrations; }
    int lastVibrationMs() const { return m_lastVibrationMs; }

    /// Whether the device is a phone (false on the desktop; settable for tests).
    bool isPhone() const { return m_isPhone; }
    void setIsPhone(bool isPhone) { m_isPhone = isPhone; }

    /// Physical memory of the device in MiB; 0 when it cannot be found out.
    int systemMemoryMB() const;
    /// The host's figure for it where the engine cannot read the machine's own (a browser's
    /// estimate); 0 goes back to asking the machine.
    void setSystemMemoryMB(int megabytes) { m_memoryMB = megabytes > 0 ? megabytes : 0; }

  private:
    bool m_quitRequested = false;
    bool m_refuseQuits = false;
    int m_refusedQuits = 0;
    bool m_networkReachable = true;
    bool m_isPhone = false;
    int m_memoryMB = 0;
    Opener m_opener;
    Vibrator m_vibrator;
    int m_vibrations = 0;
    int m_lastVibrationMs = 0;
    std::vector<std::string> m_openedURLs;
    uint64_t m_openedURLCount = 0;
};

}  // namespace br
