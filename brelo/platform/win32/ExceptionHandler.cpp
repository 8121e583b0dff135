#include "brelo/platform/win32/ExceptionHandler.h"

#include <algorithm>

#include "compat/win32/Error.h"
#include "compat/win32/ExceptionFilter.h"

namespace brelo {

std::unique_ptr<ExceptionHandler> ExceptionHandler::instance;

ExceptionHandler::~ExceptionHandler() {
    SetLastError(ERROR_SUCCESS);
    SetUnhandledExceptionFilter(previousFilter);
    previousFilter = nullptr;
}

void ExceptionHandler::initialize() {
    if (instance) {
        return;
    }
    instance.reset(new ExceptionHandler());
    SetLastError(ERROR_SUCCESS);
    instance->previousFilter = SetUnhandledExceptionFilter(topLevelExceptionFilter);
    GetLastError();
}

void ExceptionHandler::terminate() {
    instance.reset();
}

ExceptionHandler* ExceptionHandler::getInstance() {
    return instance.get();
}

bool ExceptionHandler::isInitialized() {
    return instance != nullptr;
}

bool ExceptionHandler::hasHandler(Callback callback) const {
    return callback != nullptr && std::find(handlers.begin(), handlers.end(), callback) != handlers.end();
}

void ExceptionHandler::addHandler(Callback callback) {
    if (callback != nullptr && !hasHandler(callback)) {
        handlers.push_back(callback);
    }
}

int32_t ExceptionHandler::topLevelExceptionFilter(EXCEPTION_POINTERS* pointers) {
    ExceptionHandler* handler = instance.get();
    if (handler == nullptr || pointers == nullptr) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    for (Callback callback : handler->handlers) {
        callback(pointers);
    }
    if (handler->previousFilter != nullptr) {
        return handler->previousFilter(pointers);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace brelo
