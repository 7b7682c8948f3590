// The activity the bridge shares through: remembers the intents it was asked to start.
package qvtest;

import android.app.Activity;
import android.content.Intent;
import java.io.File;

public final class RecordingActivity extends Activity {
    private final String packageName;
    private final File filesDir;
    private final boolean noShareApp;
    public Intent lastStarted;
    public int startCount;

    public RecordingActivity(String packageName, String filesDir, boolean noShareApp) {
        this.packageName = packageName;
        this.filesDir = new File(filesDir);
        this.noShareApp = noShareApp;
    }

    @Override
    public String getPackageName() { return packageName; }

    @Override
    public File getFilesDir() { return filesDir; }

    @Override
    public void startActivity(Intent intent) {
        Calls.add("startActivity");
        if (noShareApp) throw new RuntimeException("No Activity found to handle Intent");
        lastStarted = intent;
        ++startCount;
    }
}
