// Qt 6.8 and later: an announcement event, which Qt hands to the platform's
// accessibility (AT-SPI's Announcement signal, UI Automation's notification).

#include <QAccessible>
#include <QWidget>

#include "announce.h"

namespace talvero {

void announce(QWidget& window, const QString& text) {
    QAccessibleAnnouncementEvent event(&window, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
}

}  // namespace talvero
