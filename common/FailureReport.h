#pragma once

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

// The default failure report: a failure that escapes a handler is shown with its text in a
// message box, and the program goes on. The box opens just after the current event has been
// delivered, never from inside it.
void reportFailure(const QString& text);

// The text to show for a caught exception.
QString failureText(const std::exception& failure);

// Wraps a handler so that no exception leaves it into the event loop. A signal's arguments
// reach the handler when it takes them.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        try {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (const std::exception& failure) {
            reportFailure(failureText(failure));
        }
    };
}
