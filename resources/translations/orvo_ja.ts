<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1041</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Windows small space message on drive %1</source>
        <translation>ディスク %1 の空き容量が不足しているため、Orvo Lumaro 2 を起動できません。
不要なファイルを削除してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Out of memory. Program will be closed.</source>
        <translation>使用できるメモリが不足しているため、Orvo Lumaro 2 を終了します。
他のプログラムを閉じてから、Orvo Lumaro 2 をもう一度起動してください。</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 のメモリが不足しました。アプリケーションが不安定になる可能性があります。%2 と Photoshop を閉じ、実行中の他のプログラムをすべて終了してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Unhandled exception. Program will be closed.</source>
        <translation>処理されない例外が発生したため、Orvo Lumaro 2 を終了します。</translation>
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
        <translation>お使いの %1 は最新バージョンです。</translation>
    </message>
    <message>
        <source>Check for update error: %1</source>
        <translation>アップデート・エラー：%1</translation>
    </message>
    <message>
        <source>No update server is configured.</source>
        <translation>アップデート・サーバーが設定されていません。</translation>
    </message>
    <message>
        <source>The update's download address is not on the update server.</source>
        <translation>アップデートのダウンロード先がアップデート・サーバー上にありません。</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>新しいバージョンが利用可能</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>新しいバージョンが利用可能</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>後で再通知</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>Sorry, the name of this file cannot be read. Please rename the file and try again.</source>
        <translation>申し訳ありませんが、このファイルの名前を読み取れません。ファイル名を変更してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB and try again.</source>
        <translation>申し訳ありませんが、CMYK カラーの画像は開けません。画像を RGB に変換してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Sorry, pictures with a transparency channel cannot be opened. Please save the picture without it and try again.</source>
        <translation>申し訳ありませんが、透明チャンネルを持つ画像は開けません。透明チャンネルなしで画像を保存してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The picture is too large for a JPEG file, which allows at most 65,500 pixels on a side. Please save it as TIFF.</source>
        <translation>画像が大きすぎるため JPEG ファイルに保存できません。JPEG の画像は一辺 65,500 ピクセルまでです。TIFF 形式で保存してください。</translation>
    </message>
    <message>
        <source>The picture's colour profile is too large for a JPEG file. Please save it as TIFF.</source>
        <translation>画像のカラープロファイルが大きすぎるため JPEG ファイルに保存できません。TIFF 形式で保存してください。</translation>
    </message>
</context>
</TS>
