// Stand-in context: what the bridge and the file provider ask of it.
package android.content;

import java.io.File;

public abstract class Context {
    public abstract String getPackageName();
    public abstract File getFilesDir();
    public abstract void startActivity(Intent intent);

    public ClassLoader getClassLoader() { return getClass().getClassLoader(); }
}
