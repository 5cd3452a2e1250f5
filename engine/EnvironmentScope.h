// Installs an engine environment for the scope's lifetime and puts the one
// before it back at the end: how the program, the headless tool, the tests,
// the benchmarks and the fuzz targets hand the engine their implementations,
// e.g. QorEnvironmentScope scope({.messages = &sink, .random = &random}).
#pragma once
#include "Environment.h"

class QorEnvironmentScope {
public:
    explicit QorEnvironmentScope(const QorEnvironment& environment) : previous_(InstallEnvironment(environment)) {}
    ~QorEnvironmentScope() { InstallEnvironment(previous_); }
    QorEnvironmentScope(const QorEnvironmentScope&) = delete;
    QorEnvironmentScope& operator=(const QorEnvironmentScope&) = delete;

private:
    QorEnvironment previous_;
};

// The same for the calling thread alone (see InstallThreadEnvironment); the
// environment must outlive the scope.
class QorThreadEnvironmentScope {
public:
    explicit QorThreadEnvironmentScope(const QorEnvironment& environment)
        : previous_(InstallThreadEnvironment(&environment)) {}
    ~QorThreadEnvironmentScope() { InstallThreadEnvironment(previous_); }
    QorThreadEnvironmentScope(const QorThreadEnvironmentScope&) = delete;
    QorThreadEnvironmentScope& operator=(const QorThreadEnvironmentScope&) = delete;

private:
    const QorEnvironment* previous_;
};
