#include "support/TrackEditorDriver.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

bool TrackEditorDriver::openNewTrack() {
    start();
    app->createProject(NewProject::raceTrack);
    frames(1, kFlightSeconds);
    return app->currentScreen == &editor();
}

void TrackEditorDriver::pressTab(int tab) {
    const ViewportRect r = editor().tabBar.itemRect(tab);
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::size_t messagesWhile(const std::string& phrase, const std::function<void()>& gestures) {
    setMessageBoxesToStandardError(true);
    testing::internal::CaptureStderr();
    gestures();
    const std::string messages = testing::internal::GetCapturedStderr();
    setMessageBoxesToStandardError(false);
    std::size_t count = 0;
    for (std::size_t at = messages.find(phrase); at != std::string::npos;
         at = messages.find(phrase, at + 1)) {
        ++count;
    }
    return count;
}
