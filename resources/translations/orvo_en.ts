<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>English</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1033</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Windows small space message on drive %1</source>
        <translation>Orvo Lumaro 2 cannot start since there is not enough free space on disk %1.
Please remove unnecessary files from the disk and try again.</translation>
    </message>
    <message>
        <source>Out of memory. Program will be closed.</source>
        <translation>Orvo Lumaro 2 must close because there is not enough memory available.
Please close some other programs and try to start Orvo Lumaro 2 again.</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</translation>
    </message>
    <message>
        <source>Unhandled exception. Program will be closed.</source>
        <translation>Orvo Lumaro 2 must close because of an unhandled exception.</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateManager</name>
    <message>
        <source>You are using the latest version of %1.</source>
        <translation>You are using the latest version of %1.</translation>
    </message>
    <message>
        <source>Check for update error: %1</source>
        <translation>Check for update error: %1</translation>
    </message>
    <message>
        <source>No update server is configured.</source>
        <translation>No update server is configured.</translation>
    </message>
    <message>
        <source>The update's download address is not on the update server.</source>
        <translation>The update's download address is not on the update server.</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>A new update is available</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>A NEW UPDATE IS AVAILABLE</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Remind me later</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>Sorry, the name of this file cannot be read. Please rename the file and try again.</source>
        <translation>Sorry, the name of this file cannot be read. Please rename the file and try again.</translation>
    </message>
    <message>
        <source>Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB and try again.</source>
        <translation>Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB and try again.</translation>
    </message>
    <message>
        <source>Sorry, pictures with a transparency channel cannot be opened. Please save the picture without it and try again.</source>
        <translation>Sorry, pictures with a transparency channel cannot be opened. Please save the picture without it and try again.</translation>
    </message>
    <message>
        <source>The picture is too large for a JPEG file, which allows at most 65,500 pixels on a side. Please save it as TIFF.</source>
        <translation>The picture is too large for a JPEG file, which allows at most 65,500 pixels on a side. Please save it as TIFF.</translation>
    </message>
    <message>
        <source>The picture's colour profile is too large for a JPEG file. Please save it as TIFF.</source>
        <translation>The picture's colour profile is too large for a JPEG file. Please save it as TIFF.</translation>
    </message>
</context>
</TS>
