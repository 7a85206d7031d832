<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1031</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Windows small space message on drive %1</source>
        <translation>Orvo Lumaro 2 kann nicht starten, weil auf dem Datenträger %1 nicht genügend freier Speicherplatz vorhanden ist.
Bitte entfernen Sie nicht benötigte Dateien und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Out of memory. Program will be closed.</source>
        <translation>Orvo Lumaro 2 muss beendet werden, weil nicht genügend Arbeitsspeicher verfügbar ist.
Bitte schließen Sie andere Programme und starten Sie Orvo Lumaro 2 erneut.</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 hat nicht mehr genügend Arbeitsspeicher. Die Anwendung kann instabil werden. Bitte schließen Sie %2 und Photoshop, beenden Sie alle anderen laufenden Programme und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Unhandled exception. Program will be closed.</source>
        <translation>Orvo Lumaro 2 muss wegen einer unbehandelten Ausnahme beendet werden.</translation>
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
        <translation>Ihre Version von %1 ist aktuell.</translation>
    </message>
    <message>
        <source>Check for update error: %1</source>
        <translation>Fehler beim Update: %1</translation>
    </message>
    <message>
        <source>No update server is configured.</source>
        <translation>Es ist kein Update-Server eingerichtet.</translation>
    </message>
    <message>
        <source>The update's download address is not on the update server.</source>
        <translation>Die Download-Adresse des Updates liegt nicht auf dem Update-Server.</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>Es gibt ein neues Update</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>ES GIBT EIN NEUES UPDATE</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Später erinnern</translation>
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
        <translation>Der Name dieser Datei kann leider nicht gelesen werden. Bitte benennen Sie die Datei um und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB and try again.</source>
        <translation>Bilder in CMYK-Farben können leider nicht geöffnet werden. Bitte wandeln Sie das Bild in RGB um und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Sorry, pictures with a transparency channel cannot be opened. Please save the picture without it and try again.</source>
        <translation>Bilder mit einem Transparenzkanal können leider nicht geöffnet werden. Bitte speichern Sie das Bild ohne diesen Kanal und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The picture is too large for a JPEG file, which allows at most 65,500 pixels on a side. Please save it as TIFF.</source>
        <translation>Das Bild ist zu groß für eine JPEG-Datei, die höchstens 65.500 Pixel pro Seite erlaubt. Bitte speichern Sie es als TIFF.</translation>
    </message>
    <message>
        <source>The picture's colour profile is too large for a JPEG file. Please save it as TIFF.</source>
        <translation>Das Farbprofil des Bildes ist zu groß für eine JPEG-Datei. Bitte speichern Sie es als TIFF.</translation>
    </message>
</context>
</TS>
