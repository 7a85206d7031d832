<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1036</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Windows small space message on drive %1</source>
        <translation>Orvo Lumaro 2 ne peut pas démarrer car l'espace libre sur le disque %1 est insuffisant.
Veuillez supprimer les fichiers inutiles du disque et réessayer.</translation>
    </message>
    <message>
        <source>Out of memory. Program will be closed.</source>
        <translation>Orvo Lumaro 2 doit se fermer car la mémoire disponible est insuffisante.
Veuillez fermer d'autres programmes et relancer Orvo Lumaro 2.</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 manque de mémoire. L'application peut devenir instable. Veuillez fermer %2 et Photoshop, quitter tous les autres programmes en cours et réessayer.</translation>
    </message>
    <message>
        <source>Unhandled exception. Program will be closed.</source>
        <translation>Orvo Lumaro 2 doit se fermer à cause d'une exception non gérée.</translation>
    </message>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>in</source>
        <translation>po</translation>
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
        <translation>Votre version de %1 est à jour.</translation>
    </message>
    <message>
        <source>Check for update error: %1</source>
        <translation>Erreur dans la mise à jour : %1</translation>
    </message>
    <message>
        <source>No update server is configured.</source>
        <translation>Aucun serveur de mise à jour n'est configuré.</translation>
    </message>
    <message>
        <source>The update's download address is not on the update server.</source>
        <translation>L'adresse de téléchargement de la mise à jour n'est pas sur le serveur de mise à jour.</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>Une mise à jour est disponible</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>UNE MISE À JOUR EST DISPONIBLE</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Me rappeler plus tard</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>Sorry, the name of this file cannot be read. Please rename the file and try again.</source>
        <translation>Désolé, le nom de ce fichier ne peut pas être lu. Veuillez renommer le fichier et réessayer.</translation>
    </message>
    <message>
        <source>Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB and try again.</source>
        <translation>Désolé, les images en couleurs CMJN ne peuvent pas être ouvertes. Veuillez convertir l'image en RVB et réessayer.</translation>
    </message>
    <message>
        <source>Sorry, pictures with a transparency channel cannot be opened. Please save the picture without it and try again.</source>
        <translation>Désolé, les images avec une couche de transparence ne peuvent pas être ouvertes. Veuillez enregistrer l'image sans cette couche et réessayer.</translation>
    </message>
    <message>
        <source>The picture is too large for a JPEG file, which allows at most 65,500 pixels on a side. Please save it as TIFF.</source>
        <translation>L'image est trop grande pour un fichier JPEG, qui n'admet pas plus de 65 500 pixels de côté. Veuillez l'enregistrer au format TIFF.</translation>
    </message>
    <message>
        <source>The picture's colour profile is too large for a JPEG file. Please save it as TIFF.</source>
        <translation>Le profil colorimétrique de l'image est trop volumineux pour un fichier JPEG. Veuillez l'enregistrer au format TIFF.</translation>
    </message>
</context>
</TS>
