// Serves the built page on a local port: node web/serve.mjs FOLDER [PORT] (PORT 0
// takes any free port). Used by scripts/web.sh and the browser tests.
//
// The files are served by sirv (npm): the .br or .gz file the build made beside each
// one when the browser accepts that encoding, the type from the name, a weak ETag
// from the size and the time, 304 for a copy the browser already has, and
// `Cache-Control: no-cache`, so the browser asks each time (the service worker
// keeps the files for offline play). Each request looks at the folder afresh, so a
// rebuild is served at once. A path that
// does not decode is answered 400 here, before sirv sees it.
import { createServer } from 'node:http';
import { pathToFileURL } from 'node:url';
import sirv from 'sirv';

// Starts serving `folder` on 127.0.0.1:`port`; resolves to the server once it listens.
export function serve(folder, port = 0) {
  const files = sirv(folder, {
    dev: true,
    etag: true,
    brotli: true,
    gzip: true,
    extensions: ['html'],
  });
  const server = createServer((request, response) => {
    const path = request.url.split(/[?#]/)[0];
    try {
      decodeURIComponent(path);
    } catch {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request\n');
      return;
    }
    files(request, response, () => {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    });
  });
  // A client that sends something that is no HTTP at all is answered and let go.
  server.on('clientError', (error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, wanted = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  // A port in use is passed over for one of the next few.
  let server = null;
  for (let port = Number(wanted); server === null; ++port) {
    try {
      server = await serve(folder, port);
    } catch (error) {
      if (error.code !== 'EADDRINUSE' || port >= Number(wanted) + 20) throw error;
    }
  }
  console.log(`VELDROX is served at http://localhost:${server.address().port}/ (Ctrl+C ends it)`);
}
