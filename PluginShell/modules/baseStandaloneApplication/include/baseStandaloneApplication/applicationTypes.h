#pragma once

// The launch mode of a run.
enum ApplicationMode
{
    Standalone = 1,
    Photoshop = 2,
    Lightroom = 3,
    Aperture = 4,
    Undefined = 5
};

// Result of the application's initialisation, mapped to the exit code by main.
enum AppInitCode
{
    AppInitFilesOpened = 1,    // standalone launch with files opened: run the event loop
    AppInitRunEventLoop = 5,   // launch prepared: run the event loop
    AppInitFailed = 7,         // the launch cannot go on: exit code -1
    AppInitTerminate = 8       // "terminate-app": exit code 5
};
